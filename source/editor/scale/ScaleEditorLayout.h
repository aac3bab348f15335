#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the scale editor's card, title and twelve cells sit inside the view
// it covers: under the scale menu, right-aligned with it, kept inside the
// view, in one row of twelve or, when the view is narrow, two rows of six.
struct ScaleEditorLayout
{
    static constexpr int cellSize = 36;
    static constexpr int cellGap = 4;
    static constexpr int cellCount = 12;

    // anchor: the scale menu's bounds in the view; maxBottom: the lowest y
    // the card may reach.
    static ScaleEditorLayout compute (int viewWidth, juce::Rectangle<int> anchor, int maxBottom);
    // Across a view narrower than sheetWidth, a phone's: under the anchor
    // (there the whole header), two rows of six cells as large as the width
    // allows. A narrow desktop view keeps the card under the scale menu.
    static constexpr int sheetWidth = 420;
    static ScaleEditorLayout sheet (int viewWidth, juce::Rectangle<int> anchor);

    juce::Rectangle<int> cellBounds (int cell) const;
    // The cell under the point, -1 when there is none.
    int cellAt (juce::Point<int> point) const;

    int columns = cellCount;
    int cell = cellSize;
    juce::Rectangle<int> panel, title, grid;
};
