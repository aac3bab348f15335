#pragma once

#include "editor/widgets/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

// Binds a combo box to a choice parameter and fills it with one item per
// choice, in order (item id = index + 1). The box follows the parameter
// without a change notification, so only the user's own pick reaches
// onUserChoice, with the choice it replaced, as one gesture: host
// automation, preset loads and undo show the new choice and post nothing.
// Message thread.
class ChoiceAttachment final
{
public:
    ChoiceAttachment (ParameterWatcher& watcher, const juce::String& parameterId,
                      juce::ComboBox& box, std::function<void (int index, int previousIndex)> onUserChoice);
    ~ChoiceAttachment();

private:
    juce::ComboBox& box;
    ParameterBinding binding;

    JUCE_DECLARE_NON_COPYABLE (ChoiceAttachment)
};
