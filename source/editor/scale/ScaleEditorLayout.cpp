/*
 * Computes the card, title and cell grid as plain rectangles and maps points back to cells.
 * compute() and sheet() each return a filled layout; cellBounds() and cellAt() then work from its
 * stored columns, cell and grid. Painting and hit-testing therefore agree as long as both use the
 * same layout object.
 */
#include "editor/scale/ScaleEditorLayout.h"

ScaleEditorLayout ScaleEditorLayout::compute (int viewWidth, juce::Rectangle<int> anchor, int maxBottom)
{
    ScaleEditorLayout layout;
    // 12 cells, 11 gaps and 10 px on both sides: 432 + 44 + 20 = 496, so views below 512 px get
    // six columns.
    const auto wideWidth = cellSize * 12 + 64;
    layout.columns = viewWidth - 16 < wideWidth ? 6 : 12;

    const auto panelWidth = layout.columns == 6 ? cellSize * 6 + 40 : wideWidth;
    const auto rows = cellCount / layout.columns;
    const auto gridHeight = (cellSize + cellGap) * rows;
    const auto panelHeight = gridHeight + 44;

    const auto alignedRight = anchor.getRight() - panelWidth;
    const auto x = alignedRight > 7 ? juce::jmin (juce::jmax (viewWidth - panelWidth - 8, 8), alignedRight) : 8;

    auto y = anchor.getBottom() + 4;

    // Too low for the space: the card moves up over the anchor, but no higher than 8, even if it
    // then passes maxBottom.
    if (y + panelHeight > maxBottom)
        y = juce::jmax (maxBottom - panelHeight, 8);

    layout.panel = { x, y, panelWidth, panelHeight };
    layout.title = { x + 10, y + 10, layout.columns == 6 ? cellSize * 6 + 20 : cellSize * 12 + 44, 20 };

    const auto gridWidth = layout.columns * cellSize + (layout.columns - 1) * cellGap;
    layout.grid = { x + 10, layout.title.getBottom() + 8, gridWidth, rows * cellSize + (rows - 1) * cellGap };
    return layout;
}

ScaleEditorLayout ScaleEditorLayout::sheet (int viewWidth, juce::Rectangle<int> anchor)
{
    ScaleEditorLayout layout;
    layout.columns = 6;
    const auto panelWidth = viewWidth - 16;
    // Integer division: a 375 px view gives a 359 px panel and (359 - 20 - 20) / 6 = 53 px cells.
    layout.cell = (panelWidth - 20 - 5 * cellGap) / 6;
    const auto gridHeight = 2 * layout.cell + cellGap;

    layout.panel = { 8, anchor.getBottom() + 4, panelWidth, gridHeight + 48 };
    layout.title = { 18, layout.panel.getY() + 10, panelWidth - 20, 20 };
    layout.grid = { 18, layout.title.getBottom() + 8, 6 * layout.cell + 5 * cellGap, gridHeight };
    return layout;
}

juce::Rectangle<int> ScaleEditorLayout::cellBounds (int index) const
{
    const auto column = index % columns;
    const auto row = index / columns;
    return { grid.getX() + column * (cell + cellGap), grid.getY() + row * (cell + cellGap), cell, cell };
}

int ScaleEditorLayout::cellAt (juce::Point<int> point) const
{
    for (int index = 0; index < cellCount; ++index)
        if (cellBounds (index).contains (point))
            return index;

    // The gaps between cells also end here.
    return -1;
}
