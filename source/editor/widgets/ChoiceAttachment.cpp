/*
 * Fills a combo box from a parameter's choices and writes picks back through the binding, which
 * moves the box silently in the other direction.
 */
#include "editor/widgets/ChoiceAttachment.h"

ChoiceAttachment::ChoiceAttachment (ParameterWatcher& watcher, const juce::String& parameterId,
                                    juce::ComboBox& boxToUse, std::function<void (int index, int previousIndex)> onUserChoice)
    : box (boxToUse), binding (watcher, *watcher.getParameters().getParameter (parameterId), [this] (float index) { box.setSelectedItemIndex (juce::roundToInt (index), juce::dontSendNotification); })
{
    auto& parameter = binding.getParameter();

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        box.addItemList (choice->choices, 1);

    box.onChange = [this, &parameter, onUserChoice = std::move (onUserChoice)] {
        const auto index = box.getSelectedItemIndex();

        if (index < 0)
            return;

        // Read before the binding writes, or the replaced choice would be lost.
        const auto previous = juce::roundToInt (parameter.convertFrom0to1 (parameter.getValue()));
        binding.setValueAsCompleteGesture ((float) index);

        if (onUserChoice != nullptr)
            onUserChoice (index, previous);
    };
    // Comes after the items are added, since an empty box has nothing to select.
    binding.showCurrentValue();
}

ChoiceAttachment::~ChoiceAttachment()
{
    // The handler captures this, and the box outlives the attachment.
    box.onChange = nullptr;
}
