#include "editor/scale/ScaleEditorLayout.h"

ScaleEditorLayout ScaleEditorLayout::compute (int viewWidth, juce::Rectangle<int> anchor, int maxBottom)
{
    ScaleEditorLayout layout;
    const auto wideWidth = cellSize * 12 + 64;
    layout.columns = viewWidth - 16 < wideWidth ? 6 : 12;

    const auto panelWidth = layout.columns == 6 ? cellSize * 6 + 40 : wideWidth;
    const auto rows = cellCount / layout.columns;
    const auto gridHeight = (cellSize + cellGap) * rows;
    const auto panelHeight = gridHeight + 44;

    const auto alignedRight = anchor.getRight() - panelWidth;
    const auto x = alignedRight > 7 ? juce::jmin (juce::jmax (viewWidth - panelWidth - 8, 8), alignedRight) : 8;

    auto y = anchor.getBottom() + 4;

    if (y + panelHeight > maxBottom)
        y = juce::jmax (maxBottom - panelHeight, 8);

    layout.panel = { x, y, panelWidth, panelHeight };
    layout.title = { x + 10, y + 10, layout.columns == 6 ? cellSize * 6 + 20 : cellSize * 12 + 44, 20 };

    const auto gridWidth = layout.columns * cellSize + (layout.columns - 1) * cellGap;
    layout.grid = { x + 10, layout.title.getBottom() + 8, gridWidth, rows * cellSize + (rows - 1) * cellGap };
    return layout;
}

juce::Rectangle<int> ScaleEditorLayout::cellBounds (int cell) const
{
    const auto column = cell % columns;
    const auto row = cell / columns;
    return { grid.getX() + column * (cellSize + cellGap), grid.getY() + row * (cellSize + cellGap), cellSize, cellSize };
}

int ScaleEditorLayout::cellAt (juce::Point<int> point) const
{
    for (int cell = 0; cell < cellCount; ++cell)
        if (cellBounds (cell).contains (point))
            return cell;

    return -1;
}
