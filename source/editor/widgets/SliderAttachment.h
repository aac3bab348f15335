#pragma once

#include "editor/widgets/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Binds a slider to a parameter: the slider takes the parameter's range,
// step, skew, texts and default (double-click), and its drags are the
// host's gestures. Reports only the user's changes to onUserChange. The
// slider wraps every change the user makes (drag, wheel, double-click,
// screen reader) in a drag notification and the binding's own updates
// never, so host automation, preset loads and undo move the slider and post
// nothing. Message thread.
class SliderAttachment final : private juce::Slider::Listener
{
public:
    SliderAttachment (ParameterWatcher& watcher, const juce::String& parameterId,
                      juce::Slider& slider, std::function<void (double value)> onUserChange);
    ~SliderAttachment() override;

private:
    void takeParameterRange (const juce::RangedAudioParameter& parameter);
    void showValue (float value);

    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override { binding.beginGesture(); }
    void sliderDragEnded (juce::Slider*) override { binding.endGesture(); }

    juce::Slider& slider;
    ParameterBinding binding;
    bool showingParameter = false;
    bool userIsChanging = false;

    JUCE_DECLARE_NON_COPYABLE (SliderAttachment)
};
