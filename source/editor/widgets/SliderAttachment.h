#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Binds a slider to a parameter with JUCE's own attachment (range, texts,
// gestures) and reports only the user's changes to onUserChange. The slider
// wraps every change the user makes (drag, wheel, double-click, screen
// reader) in a drag notification and the attachment's own updates never, so
// host automation, preset loads and undo move the slider and post nothing.
// Message thread.
class SliderAttachment final
{
public:
    SliderAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId,
                      juce::Slider& slider, std::function<void (double value)> onUserChange);
    ~SliderAttachment();

private:
    juce::Slider& slider;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;
    bool userIsChanging = false;

    JUCE_DECLARE_NON_COPYABLE (SliderAttachment)
};
