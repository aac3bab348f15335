#pragma once

#include "editor/ParameterWatcher.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Binds a control to one parameter: onValue shows each new value (plain,
// not normalised), and the control's edits reach the host as gestures.
// Follows a move on the message thread at once and one from any other
// thread when the window's watcher polls, so host automation on the audio
// thread posts nothing. Message thread.
class ParameterBinding final
{
public:
    ParameterBinding (ParameterWatcher& watcher, juce::RangedAudioParameter& parameter,
                      std::function<void (float value)> onValue);

    juce::RangedAudioParameter& getParameter() noexcept { return parameter; }

    // Runs onValue with the value the parameter has now.
    void showCurrentValue();

    // Plain values. Each does nothing when the parameter already holds it.
    void setValueAsCompleteGesture (float value);
    void beginGesture();
    void setValueAsPartOfGesture (float value);
    void endGesture();

private:
    // Exactly the stored value: a value a step away is a move of its own.
    bool holds (float normalisedValue) const { return std::equal_to<float>() (parameter.getValue(), normalisedValue); }

    juce::RangedAudioParameter& parameter;
    const std::function<void (float)> onValue;
    ParameterWatcher::ScopedWatch watch;

    JUCE_DECLARE_NON_COPYABLE (ParameterBinding)
};
