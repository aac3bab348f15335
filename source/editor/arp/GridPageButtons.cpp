/*
 * Creates one button per page and passes clicks on as page numbers without changing the page
 * itself. The shown page is read from the shared layout, so the owner must update that layout
 * before calling layOut, and it must outlive this component.
 */
#include "editor/arp/GridPageButtons.h"

#include "editor/arp/PanelSetup.h"
#include "editor/theme/ThemePalette.h"

GridPageButtons::GridPageButtons (const ArpTabLayout& tabLayout)
    : layout (tabLayout)
{
    // This component spans the tab, so clicks beside the buttons have to pass through to what lies
    // beneath.
    setInterceptsMouseClicks (false, true);

    for (int page = 0; page < ArpTabLayout::pageCount; ++page)
    {
        auto& button = buttons[(size_t) page];
        // Captions count from 1: with eight columns a page, page 1 reads "9-16".
        const auto first = page * ArpTabLayout::columnsPerPage + 1;
        const auto last = first + ArpTabLayout::columnsPerPage - 1;
        button.setButtonText (juce::String (first) + "-" + juce::String (last));
        PanelSetup::describe (button, "Steps " + juce::String (first) + " to " + juce::String (last), {});
        button.onClick = [this, page] {
            if (onPageChange != nullptr)
                onPageChange (page);
        };
        // Added hidden; layOut shows the buttons that have been given an area.
        addChildComponent (button);
    }
}

void GridPageButtons::layOut()
{
    // Whole-number division: first column 8 gives page 1.
    const auto shownPage = layout.firstShownColumn / ArpTabLayout::columnsPerPage;

    for (size_t page = 0; page < buttons.size(); ++page)
    {
        buttons[page].setBounds (layout.pageButtons[page]);
        buttons[page].setVisible (! layout.pageButtons[page].isEmpty());
        buttons[page].setToggleState ((int) page == shownPage, juce::dontSendNotification);
    }
}

void GridPageButtons::applyTheme()
{
    const auto& palette = ThemePalette::of (*this);

    for (auto& button : buttons)
    {
        button.setColour (juce::TextButton::buttonOnColourId, palette.accent);
        button.setColour (juce::TextButton::textColourOnId, palette.accent.contrasting());
    }
}
