#include "editor/widgets/ToggleAttachment.h"

ToggleAttachment::ToggleAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId,
                                    juce::Button& buttonToUse, std::function<void (bool on)> onUserToggle)
    : button (buttonToUse), attachment (*parameters.getParameter (parameterId), [this] (float value) { button.setToggleState (value >= 0.5f, juce::dontSendNotification); })
{
    button.setClickingTogglesState (true);
    button.onClick = [this, onUserToggle = std::move (onUserToggle)] {
        const auto on = button.getToggleState();
        attachment.setValueAsCompleteGesture (on ? 1.0f : 0.0f);

        if (onUserToggle != nullptr)
            onUserToggle (on);
    };
    attachment.sendInitialUpdate();
}

ToggleAttachment::~ToggleAttachment()
{
    button.onClick = nullptr;
}
