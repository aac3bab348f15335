/*
 * Checks, with plain numbers and no window, the arithmetic that maps pixels, steps and pitches
 * onto the arranger's roll. Most geometry cases share one constant area whose columns and rows are
 * 10 pixels, so an expected value can be worked out by hand. Columns count within a page of 64
 * steps, while flags and notes are given in steps of the whole loop, so page 1 starts at step 64.
 * The drag tests pass the clock in as milliseconds, which lets them check waiting times without
 * waiting.
 */
#include "editor/arranger/FlagDrag.h"
#include "editor/arranger/RollGeometry.h"

#include <gtest/gtest.h>

namespace
{
// 28-pixel label column + 64 columns of 10 pixels; grid from x = 28.
const RollGeometry geometry { { 0, 0, 28 + 640, 18 + 4 + 12 + 120 } };

// Length and displayed length are set alike, so a case holds whichever of the two the cutting
// reads.
PreviewNote note (double start, double length)
{
    PreviewNote n;
    n.start = start;
    n.length = length;
    n.displayLength = length;
    return n;
}
} // namespace

TEST (RollGeometry, SplitsTheAreaIntoFlagStripLabelsAndSixtyFourColumns)
{
    EXPECT_EQ (geometry.getFlagStrip(), juce::Rectangle<int> (0, 0, 668, 18));
    EXPECT_EQ (geometry.getRoll().getY(), 22);
    EXPECT_FLOAT_EQ (geometry.getGrid().getX(), 28.0f);
    EXPECT_FLOAT_EQ (geometry.getColumnWidth(), 10.0f);
    EXPECT_FLOAT_EQ (geometry.getRowHeight(), 10.0f);
    EXPECT_FLOAT_EQ (geometry.rowTop (0), geometry.getGrid().getBottom() - 10.0f);
}

// The column is the distance from the grid's left edge divided by 10 and rounded down: 37.9 gives
// 0, 38 gives 1, and 200 gives 17. Positions outside the grid are held to the nearest column that
// the arrangement has on that page. Six bars are 96 steps, so page 1 has 32 of them and its last
// column is 31.
TEST (RollGeometry, ColumnUnderTheMouseStaysInsideTheArrangement)
{
    struct Case
    {
        float x;
        int page;
        int bars;
        int column;
    };
    const Case cases[] = {
        { 28.0f, 0, 4, 0 },
        { 37.9f, 0, 4, 0 },
        { 38.0f, 0, 4, 1 },
        { 0.0f, 0, 4, 0 },
        { 5000.0f, 0, 4, 63 },
        { 5000.0f, 0, 2, 31 }, // 2 bars: the page ends after bar 2
        { 5000.0f, 1, 6, 31 }, // 6 bars, page 2: bar 6 step 16
        { 200.0f, 1, 6, 17 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (geometry.columnAt (c.x, c.page, c.bars), c.column) << "x " << c.x << " page " << c.page;

    // With an empty area there is no column to hold to, so the answer is -1.
    EXPECT_EQ (RollGeometry {}.columnAt (10.0f, 0, 4), -1);
}

TEST (RollGeometry, PagesEdgesFlagsAndRows)
{
    // A started page counts as a whole one: 96 steps need 2 pages. The count stays between 1 and
    // 4, so 0 steps still give a page and 4096 steps, 64 pages' worth, give 4.
    EXPECT_EQ (RollGeometry::pageCountFor (16), 1);
    EXPECT_EQ (RollGeometry::pageCountFor (64), 1);
    EXPECT_EQ (RollGeometry::pageCountFor (6 * 16), 2);
    EXPECT_EQ (RollGeometry::pageCountFor (4096), 4);
    EXPECT_EQ (RollGeometry::pageCountFor (0), 1);

    // The first argument asks for the full 64 columns whatever the length. Without it only the
    // steps left on the page count: 96 - 64 = 32 on page 1.
    EXPECT_EQ (RollGeometry::visibleColumns (true, 16, 0), 64);
    EXPECT_EQ (RollGeometry::visibleColumns (false, 16, 0), 16);
    EXPECT_EQ (RollGeometry::visibleColumns (false, 96, 1), 32);

    // The left edge belongs to the grid and the right edge does not: 28 is inside, 668 is already
    // beyond.
    EXPECT_EQ (geometry.edgeAt (27.0f), -1);
    EXPECT_EQ (geometry.edgeAt (28.0f), 0);
    EXPECT_EQ (geometry.edgeAt (668.0f), 1);

    // Step 3 starts at 28 + 3 * 10 = 58. Step 127 is column 63 of page 1, at 658, which leaves 10
    // of the flag's 18 pixels.
    EXPECT_EQ (geometry.flagBounds (3, 0), juce::Rectangle<int> (58, 0, 18, 18));
    EXPECT_EQ (geometry.flagBounds (64 + 63, 1), juce::Rectangle<int> (658, 0, 10, 18)); // cut at the strip's end

    // Rows are semitones above the lowest row's pitch class, wrapped at the octave: (62 - 9) mod
    // 12 = 5.
    EXPECT_EQ (RollGeometry::rowForPitch (60, 0), 0);
    EXPECT_EQ (RollGeometry::rowForPitch (59, 0), 11);
    EXPECT_EQ (RollGeometry::rowForPitch (62, 9), 5);
}

TEST (RollGeometry, RowsAreLabelledWithDegreesOnTheScaleOrNoteNamesWithTheRootOff)
{
    // Bit n stands for n semitones above the root; rows whose bit is clear get an empty label.
    constexpr int major = 0b101010110101;
    const auto degrees = RollGeometry::rowLabels (false, 2, major);
    EXPECT_EQ (juce::StringArray (degrees.data(), (int) degrees.size()).joinIntoString (","), "1,,2,,3,4,,5,,6,,7");

    // The rows then start at the lowest held note, E here, and the scale is not used.
    const auto names = RollGeometry::rowLabels (true, 4, major);
    EXPECT_EQ (juce::StringArray (names.data(), (int) names.size()).joinIntoString (","), "E,F,F#,G,G#,A,A#,B,C,C#,D,D#");
}

TEST (RollGeometry, NotesAreCutAtLoopAndPageEndsAndWrapToTheLoopStart)
{
    struct Case
    {
        const char* what;
        PreviewNote note;
        int loopLength;
        int page;
        std::vector<NoteSegment> expected;
    };

    // Positions are steps, and results are relative to the page. A note from 15.5 to 16.5 in a
    // loop of 16 leaves 0.5 over, which returns at 0. The note from 127 to 129 also wraps, but its
    // tail falls on page 0, so page 1 shows one piece.
    const Case cases[] = {
        { "inside", note (2.0, 1.5), 16, 0, { { 2.0, 3.5, false, false } } },
        { "wraps past the loop end", note (15.5, 1.0), 16, 0, { { 15.5, 16.0, false, true }, { 0.0, 0.5, true, false } } },
        { "within 0.05 of the loop end: cut, no wrap", note (15.0, 1.04), 16, 0, { { 15.0, 16.0, false, true } } },
        { "cut at the page end", note (62.0, 4.0), 128, 0, { { 62.0, 64.0, false, true } } },
        { "tail on the next page", note (62.0, 4.0), 128, 1, { { 0.0, 2.0, true, false } } },
        { "other page", note (10.0, 1.0), 128, 1, {} },
        { "wrap lands on page 1 only when the loop is long", note (127.0, 2.0), 128, 1, { { 63.0, 64.0, false, true } } },
    };

    for (const auto& c : cases)
    {
        std::array<NoteSegment, 2> pieces;
        const auto count = cutNoteForPage (c.note, c.loopLength, c.page, pieces);
        // The count must match before the loop, which reads as many pieces as are expected.
        ASSERT_EQ (count, (int) c.expected.size()) << c.what;

        for (size_t i = 0; i < c.expected.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (pieces[i].from, c.expected[i].from) << c.what;
            EXPECT_DOUBLE_EQ (pieces[i].to, c.expected[i].to) << c.what;
            EXPECT_EQ (pieces[i].cutAtStart, c.expected[i].cutAtStart) << c.what;
            EXPECT_EQ (pieces[i].cutAtEnd, c.expected[i].cutAtEnd) << c.what;
        }
    }
}

TEST (RollFlagDrag, HoldingBeyondTheEdgeCarriesEvery500MsAndStopsAtTheLastPage)
{
    FlagDrag drag;
    drag.begin (3, 100.0f, 1000);
    // The wait runs from this move out of the grid at 1100, not from the start of the drag, so
    // 1599 is 1 ms early.
    drag.moveTo (700.0f, +1, 1100);

    EXPECT_EQ (drag.takeCarryPage (0, 3, 12 * 16, 1599), -1);
    EXPECT_EQ (drag.takeCarryPage (0, 3, 12 * 16, 1600), 1);
    EXPECT_EQ (drag.takeCarryPage (1, 3, 12 * 16, 1700), -1); // the wait restarted
    EXPECT_EQ (drag.takeCarryPage (1, 3, 12 * 16, 2100), 2);
    EXPECT_EQ (drag.takeCarryPage (2, 3, 12 * 16, 2600), -1); // no page 4
    EXPECT_EQ (drag.takeCarryPage (2, 3, 12 * 16, 3100), -1);

    // Changing sides starts a new wait at 3200, so the page turns back at 3700.
    drag.moveTo (10.0f, -1, 3200);
    EXPECT_EQ (drag.takeCarryPage (2, 3, 12 * 16, 3650), -1);
    EXPECT_EQ (drag.takeCarryPage (2, 3, 12 * 16, 3700), 1);
    EXPECT_FLOAT_EQ (drag.getLastX(), 10.0f);
}

TEST (RollFlagDrag, NoCarryInsideTheGridNorWithoutADrag)
{
    FlagDrag drag;
    EXPECT_EQ (drag.takeCarryPage (0, 4, 256, 10000), -1);

    drag.begin (1, 100.0f, 0);
    drag.moveTo (120.0f, 0, 10);
    EXPECT_EQ (drag.takeCarryPage (0, 4, 256, 10000), -1);

    // Moving back inside and out again restarts the wait.
    drag.moveTo (700.0f, 1, 10000);
    // Counted from the first exit, 10800 would be 800 ms and enough; counted from the second at
    // 10400 it is only 400.
    drag.moveTo (600.0f, 0, 10300);
    drag.moveTo (700.0f, 1, 10400);
    EXPECT_EQ (drag.takeCarryPage (0, 4, 256, 10800), -1);
    EXPECT_EQ (drag.takeCarryPage (0, 4, 256, 10900), 1);

    drag.end();
    EXPECT_FALSE (drag.isActive());
}
