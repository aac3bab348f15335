#include "editor/widgets/ToggleAttachment.h"

ToggleAttachment::ToggleAttachment (ParameterWatcher& watcher, const juce::String& parameterId,
                                    juce::Button& buttonToUse, std::function<void (bool on)> onUserToggle)
    : button (buttonToUse), binding (watcher, *watcher.getParameters().getParameter (parameterId), [this] (float value) { button.setToggleState (value >= 0.5f, juce::dontSendNotification); })
{
    button.setClickingTogglesState (true);
    button.onClick = [this, onUserToggle = std::move (onUserToggle)] {
        const auto on = button.getToggleState();
        binding.setValueAsCompleteGesture (on ? 1.0f : 0.0f);

        if (onUserToggle != nullptr)
            onUserToggle (on);
    };
    binding.showCurrentValue();
}

ToggleAttachment::~ToggleAttachment()
{
    button.onClick = nullptr;
}
