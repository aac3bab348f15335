#include "editor/arp/ArpTabLayout.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;
}

TEST (ArpTabLayout, CollapsedTabMatchesItsNumbers)
{
    const auto layout = ArpTabLayout::compute (804, 616, {});

    const std::pair<const char*, std::pair<Rect, Rect>> cases[] = {
        { "spice", { layout.spice, { 22, 12, 32, 32 } } },
        { "randomize", { layout.randomize, { 60, 15, 90, 26 } } },
        { "mutate", { layout.mutate, { 156, 15, 90, 26 } } },
        { "scope", { layout.scope, { 252, 15, 110, 26 } } },
        { "swing label", { layout.swingLabel, { 392, 12, 44, 32 } } },
        { "swing", { layout.swing, { 440, 15, 110, 26 } } },
        { "copy", { layout.copy, { 566, 15, 70, 26 } } },
        { "paste", { layout.paste, { 640, 15, 70, 26 } } },
        { "undo/redo", { layout.undoRedo, { 726, 15, 56, 26 } } },
        { "input toggle", { layout.inputToggle, { 58, 111, 28, 24 } } },
        { "octave knob", { layout.inputColumns[3].knob, { 477, 90, 70, 70 } } },
        { "mode menu", { layout.arpColumns[0].comboBox, { 132, 238, 100, 26 } } },
        { "grid card", { layout.gridCard, { 8, 310, 788, 260 } } },
        { "length label", { layout.lengthLabel, { 132, 324, 50, 26 } } },
        { "length stepper", { layout.lengthStepper, { 186, 324, 96, 26 } } },
        { "follow toggle", { layout.followToggle, { 352, 324, 28, 26 } } },
        { "shift left", { layout.shiftLeft, { 558, 324, 32, 26 } } },
        { "shift right", { layout.shiftRight, { 596, 324, 32, 26 } } },
        { "reverse", { layout.reverse, { 638, 324, 68, 26 } } },
        { "clear", { layout.clear, { 712, 324, 68, 26 } } },
        { "lane cell 0", { layout.laneCellBounds (0), { 133, 357, 38, 38 } } },
        { "degree cell 0", { layout.cellBounds (2, 0), { 133, 397, 38, 38 } } },
        { "root cell 15", { layout.cellBounds (5, 15), { 733, 517, 38, 38 } } },
        { "pencil", { layout.pencil, { 22, 363, 26, 26 } } },
        { "lane menu", { layout.laneMenu, { 52, 363, 70, 26 } } },
        { "scene 1", { layout.scenes[0], { 12, 581, 47, 32 } } },
        { "scene 16", { layout.scenes[15], { 745, 581, 47, 32 } } },
    };

    for (const auto& [name, rects] : cases)
        EXPECT_EQ (rects.first, rects.second) << name;

    EXPECT_TRUE (layout.cellBounds (0, 0).isEmpty()) << "extra degree rows are hidden while collapsed";
    EXPECT_EQ (layout.rowAtY (400), 2);
    EXPECT_EQ (layout.rowAtY (360), -1) << "the lane band holds no note row";
}

TEST (ArpTabLayout, TiesExpandedAndDrawViewReshapeTheGrid)
{
    // Ties: the same label column, lane menu and cells, the last one under
    // the toolbar's right end; the tails' spare column lies in the card's
    // margin beside it.
    const auto plain = ArpTabLayout::compute (804, 616, { false, false, false });
    const auto ties = ArpTabLayout::compute (804, 616, { true, false, false });
    EXPECT_EQ (ties.firstCellX, plain.firstCellX);
    EXPECT_EQ (ties.laneMenu, plain.laneMenu);
    EXPECT_EQ (ties.cellPosition (GridRow::step, gridColumns - 1), plain.cellPosition (GridRow::step, gridColumns - 1));
    const auto gridRight = ties.cellPosition (GridRow::step, gridColumns - 1).getRight();
    EXPECT_LE (ties.clear.getRight() - gridRight, 10) << "no empty band right of the grid";
    const auto spare = ties.spareCellBounds (GridRow::step);
    EXPECT_GE (spare.getX(), gridRight);
    EXPECT_GE (spare.getWidth(), 18) << "room for a tail's step count";
    EXPECT_LE (spare.getRight(), ties.gridCard.getRight());
    EXPECT_EQ (ties.cellArea().getRight(), spare.getRight() + 1);

    const auto expanded = ArpTabLayout::compute (804, 696, { false, true, false });
    EXPECT_EQ (expanded.gridCard, Rect (8, 310, 788, 340));
    EXPECT_EQ (expanded.cellBounds (0, 0), Rect (133, 397, 38, 38));
    EXPECT_EQ (expanded.cellBounds (5, 0).getY(), 597);
    EXPECT_EQ (expanded.scenes[0].getY(), 661);

    const auto drawing = ArpTabLayout::compute (804, 616, { false, false, true });
    EXPECT_EQ (drawing.laneCellBounds (3), Rect (253, 357, 38, 198));
    EXPECT_TRUE (drawing.cellBounds (4, 3).isEmpty());
    EXPECT_TRUE (drawing.rowLabelBounds (4).isEmpty());
}
