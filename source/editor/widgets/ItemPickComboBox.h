#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// A ComboBox whose popup can carry action items (ids that are not choices)
// and show different texts than the box. Every pick is reported, also a
// pick of the selected item.
class ItemPickComboBox final : public juce::ComboBox
{
public:
    using juce::ComboBox::ComboBox;

    std::function<void (int id)> onItemPicked;
    std::function<bool (int id)> isActionItem;
    std::function<juce::String (int id, const juce::String& text)> itemText;
    std::function<void (juce::PopupMenu&)> addExtraItems;

    // The menu the popup shows, before it is shown.
    juce::PopupMenu buildPopupMenu() const;
    // What a result of the popup does; 0 (dismissed) does nothing.
    void handlePopupResult (int result);

    void showPopup() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ItemPickComboBox)
};
