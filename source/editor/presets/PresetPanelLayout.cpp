#include "editor/presets/PresetPanelLayout.h"

juce::Rectangle<int> PresetPanelLayout::anchorFor (juce::Rectangle<int> presetBox, juce::Rectangle<int> previousButton)
{
    if (presetBox.isEmpty() || previousButton.isEmpty())
        return presetBox;

    return presetBox.getUnion (previousButton);
}

int PresetPanelLayout::contentHeight (int rows)
{
    // 12 above the tabs, 24 of tabs, 6 of gap, the rows, 16 below the list.
    return juce::jmax (1, rows) * rowHeight + 58;
}

PresetPanelLayout PresetPanelLayout::compute (juce::Rectangle<int> anchor, int rows, int rowWidth, int maxBottom)
{
    PresetPanelLayout layout;
    const auto y = anchor.getBottom() + 4;
    const auto height = juce::jmax (minimumHeight, juce::jmin (maxBottom - y, contentHeight (rows)));
    // The preset row ends at the window's right edge, so a wider card grows
    // to the left.
    const auto left = juce::jmax (juce::jmin (leftMargin, anchor.getX()), anchor.getRight() - juce::jmax (anchor.getWidth(), rowWidth + 16));
    layout.card = { left, y, anchor.getRight() - left, height };

    const auto x = layout.card.getX();
    const auto w = layout.card.getWidth();
    const auto tabsY = y + 12;
    const auto tabHeight = juce::jmin (24, height - 16);
    const auto systemWidth = juce::jmin (w - 16, (w - 22) / 2);

    layout.systemTab = { x + 8, tabsY, systemWidth, tabHeight };
    layout.userTab = { x + 8 + systemWidth + 6, tabsY, juce::jmax (0, w - 16 - systemWidth - 6), tabHeight };

    const auto listY = tabsY + tabHeight + 6;
    layout.list = { x + 8, listY, w - 16, juce::jmax (0, layout.card.getBottom() - 16 - listY) };
    return layout;
}

int PresetPanelLayout::centredScrollY (int row, int rows, int listHeight)
{
    const auto maximum = juce::jmax (0, rows * rowHeight - listHeight);
    return juce::jlimit (0, maximum, row * rowHeight - (listHeight - rowHeight) / 2);
}
