#include "editor/widgets/ChoiceAttachment.h"

ChoiceAttachment::ChoiceAttachment (juce::AudioProcessorValueTreeState& parameters, const juce::String& parameterId,
                                    juce::ComboBox& boxToUse, std::function<void (int index, int previousIndex)> onUserChoice)
    : box (boxToUse), parameter (*parameters.getParameter (parameterId)), attachment (parameter, [this] (float index) { box.setSelectedItemIndex (juce::roundToInt (index), juce::dontSendNotification); })
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        box.addItemList (choice->choices, 1);

    box.onChange = [this, onUserChoice = std::move (onUserChoice)] {
        const auto index = box.getSelectedItemIndex();

        if (index < 0)
            return;

        const auto previous = juce::roundToInt (parameter.convertFrom0to1 (parameter.getValue()));
        attachment.setValueAsCompleteGesture ((float) index);

        if (onUserChoice != nullptr)
            onUserChoice (index, previous);
    };
    attachment.sendInitialUpdate();
}

ChoiceAttachment::~ChoiceAttachment()
{
    box.onChange = nullptr;
}
