#include "editor/arp/CellClick.h"
#include "editor/arp/GateButton.h"
#include "editor/arp/PlayheadColumn.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
GridCells emptyCells()
{
    return {};
}

CellClickSettings compact (int gridLength = 16) { return { false, false, 7, gridLength }; }
} // namespace

TEST (ArpGridClick, CompactGridKeepsOneNotePerColumnExpandedKeepsBoth)
{
    for (const bool complex : { false, true })
    {
        auto cells = emptyCells();
        GridTies ties {};
        cells[GridRow::degree][2] = 3;

        auto settings = compact();
        settings.complex = complex;
        const auto result = clickCell (cells, ties, GridRow::step, 2, settings);

        EXPECT_TRUE (result.changed);
        EXPECT_EQ (cells[GridRow::step][2], 1);
        EXPECT_EQ (cells[GridRow::degree][2], complex ? 3 : 0) << "complex " << complex;
        EXPECT_EQ (result.feedback, (EditFeedback { "Step row, step 3: on", "row.step" }));
    }
}

TEST (ArpGridClick, DegreeCellCyclesThroughTheScaleThenOctaveThenOff)
{
    struct Case
    {
        int scaleSize;
        std::vector<int> cycle;
    };

    const Case cases[] = { { 7, { 1, 2, 3, 4, 5, 6, 7, 8, 0 } },
                           { 5, { 1, 2, 3, 4, 5, 8, 0 } },
                           { 12, { 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 8, 0 } } };

    for (const auto& c : cases)
    {
        auto cells = emptyCells();
        GridTies ties {};
        auto settings = compact();
        settings.scaleSize = c.scaleSize;

        for (const auto expected : c.cycle)
        {
            clickCell (cells, ties, GridRow::degree, 0, settings);
            EXPECT_EQ (cells[GridRow::degree][0], expected) << "scale size " << c.scaleSize;
        }
    }

    auto cells = emptyCells();
    GridTies ties {};
    EXPECT_EQ (clickCell (cells, ties, GridRow::degree, 4, compact()).feedback.text, "Degree row, step 5: 1");
    cells[GridRow::degree][4] = 7;
    EXPECT_EQ (clickCell (cells, ties, GridRow::degree, 4, compact()).feedback.text, "Degree row, step 5: octave");
    EXPECT_EQ (clickCell (cells, ties, GridRow::degree, 4, compact()).feedback.text, "Degree row, step 5: off");
}

TEST (ArpGridClick, ColumnOfATiedNoteInAnotherRowIsGuardedWhileCompactWithTies)
{
    auto cells = emptyCells();
    GridTies ties {};
    cells[GridRow::chord][3] = 1;
    ties[GridRow::chord][4] = 1;
    const auto before = cells;

    auto settings = compact();
    settings.tiesOn = true;
    const auto guarded = clickCell (cells, ties, GridRow::step, 3, settings);

    EXPECT_FALSE (guarded.changed);
    EXPECT_EQ (guarded.feedback, (EditFeedback { "Step 4: tied note, click it to change it", "tie" }));
    EXPECT_EQ (cells, before);

    // Without ties, or expanded, the click goes through.
    settings.complex = true;
    EXPECT_TRUE (clickCell (cells, ties, GridRow::step, 3, settings).changed);
    EXPECT_EQ (cells[GridRow::chord][3], 1);
}

TEST (ArpGridClick, NewNoteInsideATailStartsANoteAndCutsTheRestOfTheTail)
{
    const struct
    {
        const char* name;
        int gridLength;
        int noteAt;
        std::vector<int> tiedColumns;
        int clicked;
        std::array<int, gridColumns> expectedTies;
    } cases[] = {
        { "inside the row", 16, 2, { 3, 4, 5, 6 }, 4, { 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        // A tail wraps from the row's end onto its first steps.
        { "step 1 under a wrapping tail", 16, 14, { 15, 0, 1, 2 }, 0, { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1 } },
        { "wrapping within a shorter grid", 8, 6, { 7, 0, 1 }, 0, { 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto cells = emptyCells();
        GridTies ties {};
        cells[GridRow::step][(size_t) c.noteAt] = 1;

        for (auto column : c.tiedColumns)
            ties[GridRow::step][(size_t) column] = 1;

        auto settings = compact (c.gridLength);
        settings.tiesOn = true;
        clickCell (cells, ties, GridRow::step, c.clicked, settings);

        EXPECT_EQ (cells[GridRow::step][(size_t) c.clicked], 1);
        EXPECT_EQ (cells[GridRow::step][(size_t) c.noteAt], 1);
        EXPECT_EQ (ties[GridRow::step], c.expectedTies);
    }
}

TEST (ArpGridClick, ClearingALitStartDropsItsDanglingTail)
{
    auto cells = emptyCells();
    GridTies ties {};
    cells[GridRow::chord][0] = 1;
    ties[GridRow::chord][1] = 1;
    ties[GridRow::chord][2] = 1;

    auto settings = compact();
    settings.tiesOn = true;
    clickCell (cells, ties, GridRow::chord, 0, settings);

    EXPECT_EQ (cells[GridRow::chord][0], 0);
    EXPECT_EQ (ties[GridRow::chord], (std::array<int, gridColumns> {}));
}

TEST (ArpPlayheadColumn, CountsRateStepsFromTheMarkerInForce)
{
    auto markers = defaultMarkers();
    markers[1].used = true;
    markers[1].stepPos = 20;
    markers[1].actions.front().sceneContinue = true;
    markers[2].used = true;
    markers[2].stepPos = 40;

    struct Case
    {
        bool arranger;
        int step, rate, length, column;
    };

    const Case cases[] = {
        { true, -1, 3, 16, -1 }, // stopped
        { true, 5, 3, 16, 5 }, // 1/16 from marker 1
        { true, 5, 6, 16, 2 }, // 1/8: two 16ths per column
        { true, 19, 3, 8, 3 }, // wraps at the grid length
        { true, 22, 3, 16, 6 }, // continuing marker at 20 starts at column 4
        { true, 43, 3, 16, 3 }, // restarting marker at 40
        { false, 43, 3, 16, 11 }, // arranger off: from the loop start
        { true, 7, 14, 16, 7 }, // Free counts 16ths
    };

    for (const auto& c : cases)
        EXPECT_EQ (playheadColumn (markers, c.arranger, c.step, c.rate, c.length), c.column)
            << "step " << c.step << " rate " << c.rate;
}

// What a lit cell reads: a degree cell its scale degree, the octave cell
// "O", the degrees past the octave (in scales of more than seven notes) 8
// to 12, the chord and root cells their letter, a step cell nothing.
TEST (ArpGridCellText, EachCellReadsItsOwnLabel)
{
    const struct
    {
        int row;
        int value;
        const char* text;
    } cases[] = {
        { GridRow::degree, 1, "1" },  { GridRow::degree, 7, "7" }, { GridRow::degree, 8, "O" },
        { GridRow::degree, 9, "8" },  { GridRow::degree, 13, "12" }, { GridRow::degreeA, 3, "3" },
        { GridRow::degree, 0, "" },   { GridRow::chord, 1, "C" },    { GridRow::root, 1, "R" },
        { GridRow::step, 1, "" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (GateButton::cellText (c.row, c.value), c.text) << "row " << c.row << ", value " << c.value;
}
