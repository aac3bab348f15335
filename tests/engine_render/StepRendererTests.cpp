#include "RenderTestSupport.h"

#include "engine/StepRenderer.h"
#include "engine/StepTiming.h"

#include <gtest/gtest.h>

using namespace RenderTest;

namespace
{
// One stretch of steps over a C major triad played from C4.
struct Steps
{
    GridCells cells = emptyGrid();
    PatternSettings settings;
    PitchList chord { 60, 64, 67 };
    PitchList input { 60 };
    StepStretch stretch;
    ArpCursor cursor;
    int stepNumber = 0;

    Steps()
    {
        stretch.to = 16.0;
        stretch.shift.rootPitchClass = 0;
        stretch.shift.scale = scaleFor (ScaleIndex::major, 0);
    }

    void light (int row, std::initializer_list<int> columns, int value = 1)
    {
        for (auto c : columns)
            cells[(size_t) row][(size_t) c] = value;
    }

    void tie (int row, std::initializer_list<int> columns)
    {
        for (auto c : columns)
            settings.ties[(size_t) row][(size_t) c] = 1;
    }

    std::vector<PreviewNote> run()
    {
        setColumnVoices (settings, cells);
        PatternPreview pattern;
        renderSteps (pattern, chord, input, settings, stretch, cursor, stepNumber);
        return pattern.notes;
    }
};
} // namespace

TEST (StepRenderer, RatesPlaceStepsAndGateLengths)
{
    struct Case { int rate; float gate; double to; std::vector<double> starts; double length; double drawn; };

    const Case cases[] = {
        { 3, 0.5f, 4.0, { 0.0, 1.0, 2.0, 3.0 }, 0.5, 1.0 }, // "1/16"
        { 6, 0.5f, 8.0, { 0.0, 2.0, 4.0, 6.0 }, 1.0, 1.0 }, // "1/8"
        { 0, 0.9f, 2.0, { 0.0, 0.5, 1.0, 1.5 }, 0.5, 0.5 }, // "1/32"
    };

    for (const auto& c : cases)
    {
        Steps s;
        s.light (GridRow::step, { 0, 1, 2, 3 });
        s.settings.rate = c.rate;
        s.settings.gate = c.gate;
        s.stretch.to = c.to;
        const auto notes = s.run();

        EXPECT_EQ (startsOf (notes), c.starts) << "rate " << c.rate;
        EXPECT_EQ (pitchesOf (notes), (std::vector<int> { 60, 64, 67, 60 }));
        EXPECT_EQ (s.stepNumber, 4);

        for (size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_DOUBLE_EQ (notes[i].length, c.length);
            EXPECT_DOUBLE_EQ (notes[i].displayLength, c.drawn);
            EXPECT_EQ (notes[i].stepNumber, (int) i);
            EXPECT_EQ (notes[i].step, (int) std::floor (notes[i].start));
            EXPECT_DOUBLE_EQ (notes[i].stepLength, StepTiming::stepLength (c.rate));
        }
    }
}

TEST (StepRenderer, OneGridColumnPerArpStepAndGridLengthCycles)
{
    // "1/8": column 1 would be at 2, column 2 at 4.
    Steps eighths;
    eighths.light (GridRow::step, { 0, 2 });
    eighths.settings.rate = 6;
    eighths.stretch.to = 6.0;
    EXPECT_EQ (startsOf (eighths.run()), (std::vector<double> { 0.0, 4.0 }));

    // Grid length 3 with only column 0 lit: every third step, and the arp
    // only moves on the lit column.
    Steps three;
    three.light (GridRow::step, { 0 });
    three.settings.gridLength = 3;
    three.stretch.to = 9.0;
    const auto notes = three.run();
    EXPECT_EQ (startsOf (notes), (std::vector<double> { 0.0, 3.0, 6.0 }));
    EXPECT_EQ (pitchesOf (notes), (std::vector<int> { 60, 64, 67 }));
    EXPECT_EQ (three.stepNumber, 9);
}

TEST (StepRenderer, FirstColumnStartsTheStretchInsideTheGrid)
{
    Steps s;
    s.light (GridRow::degree, { 4 }, 5);
    s.stretch.firstColumn = 4;
    s.stretch.from = 20.0;
    s.stretch.to = 21.0;
    const auto notes = s.run();

    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].pitch, 67);
    EXPECT_DOUBLE_EQ (notes[0].start, 20.0);
}

TEST (StepRenderer, StepAndChordInOneColumnAskTheArpOnce)
{
    struct Case { int chordRowType; std::vector<int> pitches; };

    const Case cases[] = {
        { 0, { 60, 64, 67 } },     // "Match Chord Type": the chord itself
        { 6, { 48, 60, 67, 76 } }, // "Open + Bass" of the lowest input note
    };

    for (const auto& c : cases)
    {
        Steps s;
        s.light (GridRow::chord, { 0, 1 });
        s.light (GridRow::step, { 0, 1 });
        s.settings.chordRowType = c.chordRowType;
        s.stretch.to = 2.0;
        const auto notes = s.run();

        // Column 0: the chord row chord, then the arp's first note; column 1
        // the arp's second note.
        auto expected = c.pitches;
        expected.push_back (60);
        expected.insert (expected.end(), c.pitches.begin(), c.pitches.end());
        expected.push_back (64);
        EXPECT_EQ (pitchesOf (notes), expected) << "chord row " << c.chordRowType;
    }
}

TEST (StepRenderer, ChordRowFollowsTheOctaveOnlyWithInputOn)
{
    Steps s;
    s.light (GridRow::chord, { 0 });
    s.settings.chordRowType = 3; // "Triad"
    s.settings.octave = 1;
    s.stretch.to = 1.0;
    EXPECT_EQ (pitchesOf (s.run()), (std::vector<int> { 72, 76, 79 }));

    Steps off;
    off.light (GridRow::chord, { 0 });
    off.settings.chordRowType = 3;
    off.settings.octave = 1;
    off.settings.inputEnabled = false;
    off.stretch.to = 1.0;
    EXPECT_EQ (pitchesOf (off.run()), (std::vector<int> { 60, 64, 67 }));
}

TEST (StepRenderer, LitColumnsAdvanceTheArpEvenWithoutAStepVoice)
{
    Steps degreeBetween;
    degreeBetween.light (GridRow::step, { 0, 2 });
    degreeBetween.light (GridRow::degree, { 1 }, 1);
    degreeBetween.stretch.to = 3.0;
    EXPECT_EQ (pitchesOf (degreeBetween.run()), (std::vector<int> { 60, 60, 67 }));

    Steps emptyBetween;
    emptyBetween.light (GridRow::step, { 0, 2 });
    emptyBetween.stretch.to = 3.0;
    EXPECT_EQ (pitchesOf (emptyBetween.run()), (std::vector<int> { 60, 64 }));
}

TEST (StepRenderer, DegreeCellsPlayScaleDegreesInTheChordOctave)
{
    struct Case { PitchList chord; int root; std::vector<int> pitches; };

    const Case cases[] = {
        { { 60, 64, 67 }, 0, { 60, 64, 67, 72 } },
        { { 72, 76, 79 }, 0, { 72, 76, 79, 84 } },
        { { 50, 62, 66, 69 }, 2, { 62, 66, 69, 74 } }, // "Add bass" in D: the octave of the tone above the bass
        { { 60, 64, 67 }, -1, { 60, 67, 67, 67 } }, // root "Off": chord tones by index, limited to the top
    };

    for (const auto& c : cases)
    {
        Steps s;
        s.chord = c.chord;
        s.settings.bass = c.chord.size() == 4 ? BassOption::addBass : BassOption::none;
        s.stretch.shift.rootPitchClass = c.root;
        s.light (GridRow::degree, { 0 }, 1);
        s.light (GridRow::degree, { 1 }, 3);
        s.light (GridRow::degree, { 2 }, 5);
        s.light (GridRow::degree, { 3 }, 8); // "O"
        s.stretch.to = 4.0;
        const auto notes = s.run();
        EXPECT_EQ (pitchesOf (notes), c.pitches) << "root " << c.root;

        for (const auto& note : notes)
            EXPECT_EQ (note.tag, -1);
    }
}

TEST (StepRenderer, RootCellPlaysTheBassNote)
{
    Steps withBass;
    withBass.chord = { 48, 60, 64, 67 }; // "Add bass" under C E G
    withBass.settings.bass = BassOption::addBass;
    withBass.light (GridRow::root, { 0 });
    withBass.light (GridRow::step, { 1, 2 });
    withBass.stretch.to = 3.0;
    const auto notes = withBass.run();

    ASSERT_EQ (notes.size(), 3u);
    EXPECT_EQ (notes[0].pitch, 48);
    EXPECT_EQ (notes[0].tag, 0);
    EXPECT_EQ (notes[1].pitch, 60); // the root column moved the arp past the bass
    EXPECT_EQ (notes[1].tag, -1);

    Steps noBass;
    noBass.light (GridRow::root, { 0 });
    noBass.stretch.to = 1.0;
    const auto plain = noBass.run();
    ASSERT_EQ (plain.size(), 1u);
    EXPECT_EQ (plain[0].pitch, 60);
    EXPECT_EQ (plain[0].tag, -1);
}

TEST (StepRenderer, PedalBassIgnoresTheStretchShift)
{
    Steps s;
    s.chord = { 48, 60, 64, 67 };
    s.settings.bass = BassOption::pedal;
    s.stretch.shift.degreeShift = 2;
    s.light (GridRow::step, { 0, 1 });
    s.light (GridRow::root, { 2 });
    s.stretch.to = 3.0;
    const auto notes = s.run();

    ASSERT_EQ (notes.size(), 3u);
    EXPECT_EQ (notes[0].pitch, 48); // bass index 0: unchanged
    EXPECT_EQ (notes[0].tag, 0);
    EXPECT_EQ (notes[1].pitch, 64); // C moved up two degrees
    EXPECT_EQ (notes[2].pitch, 48);
}

TEST (StepRenderer, ColumnTakesAtMostFiveVoices)
{
    Steps s;

    for (int row = 0; row < gridRows; ++row)
        s.light (row, { 0 });

    s.stretch.to = 1.0;
    setColumnVoices (s.settings, s.cells);
    EXPECT_EQ (s.settings.columnVoices[0][4], VoiceCode::step);
    EXPECT_EQ (s.settings.columnVoices[0][5], VoiceCode::end);
    EXPECT_FALSE (s.settings.columnHasVoiceInRow (0, GridRow::root));

    // Three degree notes, the chord, the arp note; no root note.
    EXPECT_EQ (s.run().size(), 7u);
}

TEST (StepRenderer, TiesHoldANoteThroughFollowingColumns)
{
    struct Case { bool tiesOn; double length; double drawn; };

    for (const auto& c : { Case { true, 2.5, 3.0 }, Case { false, 0.5, 1.0 } })
    {
        Steps s;
        s.light (GridRow::step, { 0, 3 });
        s.tie (GridRow::step, { 1, 2 });
        s.settings.tiesEnabled = c.tiesOn;
        s.stretch.to = 4.0;
        const auto notes = s.run();

        ASSERT_EQ (notes.size(), 2u);
        EXPECT_DOUBLE_EQ (notes[0].length, c.length);
        EXPECT_DOUBLE_EQ (notes[0].displayLength, c.drawn);
        EXPECT_DOUBLE_EQ (notes[1].length, 0.5);
    }
}

TEST (StepRenderer, TieOnAnotherRowDoesNotHoldTheNote)
{
    Steps s;
    s.light (GridRow::step, { 0 });
    s.tie (GridRow::chord, { 1 });
    s.tie (GridRow::step, { 2 });
    s.settings.tiesEnabled = true;
    s.stretch.to = 4.0;
    const auto notes = s.run();

    ASSERT_EQ (notes.size(), 1u);
    EXPECT_DOUBLE_EQ (notes[0].length, 0.5); // column 1 broke the chain
}

TEST (StepRenderer, TiesRunOnPastTheStretchEndUpToTheLoopLength)
{
    struct Case { double loopLength; double length; };

    for (const auto& c : { Case { 16.0, 2.5 }, Case { 2.0, 1.99 } })
    {
        Steps s;
        s.light (GridRow::step, { 3 });
        s.tie (GridRow::step, { 4, 5 });
        s.settings.tiesEnabled = true;
        s.stretch.to = 4.0;
        s.stretch.loopLength = c.loopLength;
        const auto notes = s.run();

        ASSERT_EQ (notes.size(), 1u);
        EXPECT_NEAR (notes[0].length, c.length, 1e-9) << "loop " << c.loopLength;
    }

    // Across the grid's end: grid length 4, the tie continues in columns 0 and 1.
    Steps wrap;
    wrap.light (GridRow::step, { 3 });
    wrap.tie (GridRow::step, { 0, 1 });
    wrap.settings.gridLength = 4;
    wrap.settings.tiesEnabled = true;
    wrap.stretch.to = 4.0;
    const auto notes = wrap.run();
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_DOUBLE_EQ (notes[0].length, 2.5);
}

TEST (StepRenderer, EmptyStretchOrChordRendersNothing)
{
    Steps emptyChord;
    emptyChord.light (GridRow::step, { 0 });
    emptyChord.chord = {};
    EXPECT_TRUE (emptyChord.run().empty());
    EXPECT_EQ (emptyChord.stepNumber, 0);

    Steps backwards;
    backwards.light (GridRow::step, { 0 });
    backwards.stretch.from = 8.0;
    backwards.stretch.to = 8.0;
    EXPECT_TRUE (backwards.run().empty());
}

TEST (StepRenderer, ApplyShiftMovesByDegreesThenSemitones)
{
    struct Case { int pitch; int degrees; int transpose; int root; int expected; };

    const Case cases[] = {
        { 60, 2, 0, 0, 64 }, { 64, 2, 0, 0, 67 }, { 67, 2, 0, 0, 71 }, // C major: C E G -> E G B
        { 60, 1, 0, -1, 61 }, { 60, 4, 0, -1, 66 }, { 60, -1, 0, -1, 59 }, // root "Off": n * 12 / 7
        { 60, 0, -12, 0, 48 }, { 5, 0, -12, 0, 0 }, { 120, 0, 12, 0, 127 }, // limited to 0..127
        { 61, 0, 0, 0, 61 },
    };

    for (const auto& c : cases)
    {
        StretchShift shift;
        shift.degreeShift = c.degrees;
        shift.transpose = c.transpose;
        shift.rootPitchClass = c.root;
        shift.scale = scaleFor (ScaleIndex::major, 0);
        EXPECT_EQ (applyShift (c.pitch, shift), c.expected) << c.pitch << " " << c.degrees << " " << c.transpose;
    }
}

TEST (StepRenderer, LanesRunAtSixteenthsAndRepeatWithTheGrid)
{
    std::array<int, gridColumns> lane {};

    for (int i = 0; i < gridColumns; ++i)
        lane[(size_t) i] = 10 * (i + 1);

    lane[1] = -1;  // empty step
    lane[2] = 200; // out of range: skipped

    std::vector<int> velocities (8, -1);
    PatternPreview pattern;
    auto& events = pattern.ccEvents;

    emitLane (lane, 74, 0, 7, 3, velocities, pattern);
    ASSERT_EQ (events.size(), 3u);
    EXPECT_EQ (events[0].value, 10);
    EXPECT_DOUBLE_EQ (events[1].time, 3.0);
    EXPECT_EQ (events[1].value, 10);
    EXPECT_EQ (events[2].controller, 74);
    EXPECT_DOUBLE_EQ (events[2].time, 6.0);

    lane[1] = 20;
    lane[2] = 30;
    events.clear();
    emitLane (lane, 1, 2, 8, 3, velocities, pattern);
    EXPECT_EQ (events.size(), 6u);
    EXPECT_EQ (events.front().value, 30);
    EXPECT_DOUBLE_EQ (events.front().time, 2.0);

    emitLane (lane, -1, 0, 12, 3, velocities, pattern); // the table only reaches step 7
    EXPECT_EQ (velocities, (std::vector<int> { 10, 20, 30, 10, 20, 30, 10, 20 }));
    EXPECT_EQ (events.size(), 6u);

    emitLane (lane, -2, 0, 16, 3, velocities, pattern);
    EXPECT_EQ (events.size(), 6u);
}
