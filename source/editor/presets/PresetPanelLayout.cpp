#include "editor/presets/PresetPanelLayout.h"

juce::Rectangle<int> PresetPanelLayout::anchorFor (juce::Rectangle<int> presetBox, juce::Rectangle<int> previousButton)
{
    if (presetBox.isEmpty() || previousButton.isEmpty())
        return presetBox;

    return presetBox.getUnion (previousButton);
}

int PresetPanelLayout::contentHeight (int rows, int heightOfRow)
{
    // 12 above the tabs, 24 of tabs, 6 of gap, the rows, 16 below the list.
    return juce::jmax (1, rows) * heightOfRow + 58;
}

namespace
{
// The tab buttons along the card's top, the list under them.
void placeInCard (PresetPanelLayout& layout, int tabHeightWanted)
{
    const auto x = layout.card.getX();
    const auto y = layout.card.getY();
    const auto w = layout.card.getWidth();
    const auto tabsY = y + 12;
    const auto tabHeight = juce::jmin (tabHeightWanted, layout.card.getHeight() - 16);
    const auto systemWidth = juce::jmin (w - 16, (w - 22) / 2);

    layout.systemTab = { x + 8, tabsY, systemWidth, tabHeight };
    layout.userTab = { x + 8 + systemWidth + 6, tabsY, juce::jmax (0, w - 16 - systemWidth - 6), tabHeight };

    const auto listY = tabsY + tabHeight + 6;
    layout.list = { x + 8, listY, w - 16, juce::jmax (0, layout.card.getBottom() - 16 - listY) };
}
} // namespace

PresetPanelLayout PresetPanelLayout::compute (juce::Rectangle<int> anchor, int rows, int rowWidth, int maxBottom)
{
    PresetPanelLayout layout;
    const auto y = anchor.getBottom() + 4;
    const auto height = juce::jmax (minimumHeight, juce::jmin (maxBottom - y, contentHeight (rows)));
    // The preset row ends at the window's right edge, so a wider card grows
    // to the left.
    const auto left = juce::jmax (juce::jmin (leftMargin, anchor.getX()), anchor.getRight() - juce::jmax (anchor.getWidth(), rowWidth + 16));
    layout.card = { left, y, anchor.getRight() - left, height };
    placeInCard (layout, 24);
    return layout;
}

PresetPanelLayout PresetPanelLayout::sheet (int viewWidth, juce::Rectangle<int> anchor, int rows, int maxBottom)
{
    PresetPanelLayout layout;
    const auto y = anchor.getBottom() + 4;
    // The tabs are as tall as the rows, a finger's height.
    const auto height = juce::jmax (minimumHeight, juce::jmin (maxBottom - y, contentHeight (rows, touchRowHeight) + touchRowHeight - 24));
    layout.card = { leftMargin, y, viewWidth - 2 * leftMargin, height };
    placeInCard (layout, touchRowHeight);
    return layout;
}

int PresetPanelLayout::centredScrollY (int row, int rows, int listHeight, int heightOfRow)
{
    const auto maximum = juce::jmax (0, rows * heightOfRow - listHeight);
    return juce::jlimit (0, maximum, row * heightOfRow - (listHeight - heightOfRow) / 2);
}
