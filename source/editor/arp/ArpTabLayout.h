#pragma once

#include "model/Scene.h"

#include <juce_graphics/juce_graphics.h>

// Where everything of the Arp tab sits, in the tab's logical coordinates.
// A plain record computed from the tab's size and the three switches that
// change the grid: ties (a narrower label column and a spare column for
// tails), the expanded grid (six note rows) and the draw view.
struct ArpTabLayout
{
    static constexpr int sceneCountInRow = sceneCount;

    struct Options
    {
        bool ties = false;
        bool complex = false;
        bool drawView = false;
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
    int bandTop = 356;
    int bandCount = 5;
    bool drawView = false;
    std::array<int, gridRows> bandOfRow {}; // 0 when the row is hidden
    juce::Rectangle<int> pencil, laneMenu;

    std::array<juce::Rectangle<int>, sceneCountInRow> scenes {};

    juce::Rectangle<int> cellBounds (int row, int column) const noexcept;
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
