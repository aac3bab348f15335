#pragma once

#include "model/Scene.h"

#include <juce_graphics/juce_graphics.h>

// Where everything of the Arp tab sits, in the tab's logical coordinates.
// A plain record computed from the tab's size and the three switches that
// change the grid: ties (a spare column for tails in the card's margin), the
// expanded grid (six note rows) and the draw view. A tab narrower than
// Metrics::narrowWidth, as on a phone, is one column of cards as tall as
// they need, the grid shown a page of eight steps at a time. A page
// taller than the grid and scenes need gives the grid's rows and the
// scenes more height.
struct ArpTabLayout
{
    static constexpr int sceneCountInRow = sceneCount;
    static constexpr int columnsPerPage = 8;
    static constexpr int pageCount = 2;

    struct Options
    {
        bool ties = false;
        bool complex = false;
        bool drawView = false;
        // The shown page of a narrow grid.
        int page = 0;
    };

    // Cards.
    juce::Rectangle<int> toolbarCard, inputCard, arpCard, gridCard;

    // Toolbar.
    juce::Rectangle<int> spice, randomize, mutate, scope, swingLabel, swing, copy, paste, undoRedo;

    // Input and Arp cards: title, toggle, then label and control per column.
    struct Column
    {
        juce::Rectangle<int> label, comboBox, knob;
    };

    juce::Rectangle<int> inputTitle, inputToggle, arpTitle, arpToggle;
    std::array<Column, 4> inputColumns;
    std::array<Column, 5> arpColumns;

    // Grid control row.
    juce::Rectangle<int> lengthLabel, lengthStepper, followLabel, followToggle, shiftLeft, shiftRight, reverse, clear;

    // The grid: band 0 is the lane, the note rows follow.
    int labelColumnWidth = 100;
    int firstCellX = 132;
    int cellPitch = 40;
    // The bands' height: the cell pitch, more on a page taller than the
    // desktop's, as a tablet's.
    int rowPitch = 40;
    int bandTop = 356;
    int bandCount = 5;
    // The columns shown, the spare tail column included; the first one
    // starts firstCellX + firstShownColumn * cellPitch.
    int firstShownColumn = 0;
    int shownColumnCount = gridColumns + 1;
    // The spare column right of the last step, where a tail that wraps
    // says how far it holds: a cell's pitch on a page, the card's margin
    // beside a whole grid.
    int spareColumnWidth = 40;
    bool drawView = false;
    std::array<int, gridRows> bandOfRow {}; // 0 when the row is hidden
    juce::Rectangle<int> pencil, laneMenu;
    // Against the label column on the desktop, after the pencil on a phone.
    juce::Justification laneMenuText = juce::Justification::centredRight;

    std::array<juce::Rectangle<int>, sceneCountInRow> scenes {};

    // The page buttons of a narrow grid; empty when every column shows.
    std::array<juce::Rectangle<int>, pageCount> pageButtons {};
    // The size of the Follow toggle, centred in its slot.
    juce::Point<int> followToggleSize { 28, 24 };
    // The height the content needs; 0 when it fills the tab's height.
    int contentHeight = 0;

    // The spare column's part of a row.
    juce::Rectangle<int> spareCellBounds (int row) const noexcept;
    // Empty for a column the page does not show.
    juce::Rectangle<int> cellBounds (int row, int column) const noexcept;
    // Where the cell would be, shown or not: tie tails start off the page.
    juce::Rectangle<int> cellPosition (int row, int column) const noexcept;
    bool isColumnShown (int column) const noexcept;
    juce::Rectangle<int> laneCellBounds (int column) const noexcept;
    juce::Rectangle<int> rowLabelBounds (int row) const noexcept;
    juce::Rectangle<int> laneLabelArea() const noexcept;
    // The playhead's highlight around a column, from above the lane to below
    // the last row.
    juce::Rectangle<int> playheadBounds (int column) const noexcept;
    // Everything the grid's cells and tie tails cover.
    juce::Rectangle<int> cellArea() const noexcept;
    // The note row under y, or -1.
    int rowAtY (int y) const noexcept;

    static ArpTabLayout compute (int width, int height, Options options);
};
