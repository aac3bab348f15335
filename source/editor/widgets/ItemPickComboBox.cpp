#include "editor/widgets/ItemPickComboBox.h"

juce::PopupMenu ItemPickComboBox::buildPopupMenu() const
{
    auto menu = *getRootMenu();
    const auto selectedId = getSelectedId();

    for (juce::PopupMenu::MenuItemIterator iterator (menu, true); iterator.next();)
    {
        auto& item = iterator.getItem();

        if (item.itemID == 0)
            continue;

        item.isTicked = item.itemID == selectedId;

        if (itemText != nullptr)
            item.text = itemText (item.itemID, item.text);
    }

    if (addExtraItems != nullptr)
        addExtraItems (menu);

    return menu;
}

void ItemPickComboBox::handlePopupResult (int result)
{
    if (result == 0)
        return;

    if (isActionItem == nullptr || ! isActionItem (result))
        setSelectedId (result, juce::sendNotificationAsync);

    if (onItemPicked != nullptr)
        onItemPicked (result);
}

void ItemPickComboBox::showPopup()
{
    if (! isEnabled())
    {
        hidePopup();
        return;
    }

    auto menu = buildPopupMenu();
    auto& lf = getLookAndFeel();
    menu.setLookAndFeel (&lf);

    juce::Label measure;
    measure.setSize (getWidth(), getHeight());
    const auto options = lf.getOptionsForComboBoxPopupMenu (*this, measure).withStandardItemHeight (getHeight());

    menu.showMenuAsync (options, [safeThis = juce::Component::SafePointer<ItemPickComboBox> (this)] (int result) {
        if (safeThis == nullptr)
            return;

        safeThis->hidePopup();
        safeThis->handlePopupResult (result);
    });
}
