#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the preset panel's card, tab buttons and list sit: under the preset
// row, at least as wide as the box and "<" together and wider to the left
// when its longest row needs it, as tall as its rows need and the view
// allows.
struct PresetPanelLayout
{
    static constexpr int rowHeight = 24;
    // In a view narrower than Metrics::narrowWidth, as on a phone, the card
    // spans the view under the preset row, its rows a finger's height.
    static constexpr int touchRowHeight = 36;
    static constexpr int minimumHeight = 70;
    // The card keeps the header card's margin from the view's left edge.
    static constexpr int leftMargin = 8;

    // The smallest rectangle holding both, or the box alone when one of
    // them has no size.
    static juce::Rectangle<int> anchorFor (juce::Rectangle<int> presetBox, juce::Rectangle<int> previousButton);

    // The card's height for a list of that many rows: the tab row, the
    // rows and the margins, so every row is in view when there is room.
    static int contentHeight (int rows, int heightOfRow = rowHeight);

    // rowWidth: what the widest row needs; maxBottom: the lowest y the card
    // may reach.
    static PresetPanelLayout compute (juce::Rectangle<int> anchor, int rows, int rowWidth, int maxBottom);
    // The card across a narrow view, from under the anchor to above maxBottom.
    static PresetPanelLayout sheet (int viewWidth, juce::Rectangle<int> anchor, int rows, int maxBottom);

    // The list's scroll offset that puts the row in the middle, kept within
    // the list's extent.
    static int centredScrollY (int row, int rows, int listHeight, int heightOfRow = rowHeight);

    juce::Rectangle<int> card, systemTab, userTab, list;
};
