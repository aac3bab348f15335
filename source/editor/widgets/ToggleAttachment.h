#pragma once

#include "editor/widgets/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Binds a toggle button to an on/off parameter; a click is one gesture. The
// button follows the parameter without a click notification, so only the
// user's own click reaches onUserToggle: host automation and preset loads
// show the new state and post nothing. Message thread.
class ToggleAttachment final
{
public:
    ToggleAttachment (ParameterWatcher& watcher, const juce::String& parameterId,
                      juce::Button& button, std::function<void (bool on)> onUserToggle);
    ~ToggleAttachment();

private:
    juce::Button& button;
    ParameterBinding binding;

    JUCE_DECLARE_NON_COPYABLE (ToggleAttachment)
};
