/*
 * Renders small inputs with renderPreview and checks the loop that comes out: its length, notes,
 * velocities, controller events, ties, chord spans and step times. A test builds a RenderInput, in
 * most cases replaces its live scene through setLiveScene, and reads the finished PatternPreview.
 * Positions and note lengths count in sixteenths, 16 to a bar, whereas cycleLength counts arp
 * steps, whose size depends on the rate.
 */
#include "RenderTestSupport.h"

#include "engine/PatternRenderer.h"
#include "engine/StepTiming.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace RenderTest;

namespace
{
PatternPreview render (const RenderInput& input)
{
    PatternPreview pattern;
    renderPreview (pattern, input);
    return pattern;
}

// The grid starts empty, so columns that are not listed have no Step and the arp rests there.
GridCells stepsAt (std::initializer_list<int> columns)
{
    auto cells = emptyGrid();

    for (auto c : columns)
        cells[GridRow::step][(size_t) c] = 1;

    return cells;
}
} // namespace

TEST (PatternRenderer, NoNotesGivesAnEmptyLoop)
{
    auto input = makeInput ({});
    auto pattern = render (input);
    EXPECT_TRUE (pattern.notes.empty());
    EXPECT_TRUE (pattern.chordSpans.empty());
    EXPECT_TRUE (pattern.stepTimes.empty());
    EXPECT_EQ (pattern.length, 16);
    EXPECT_EQ (pattern.cycleLength, 0);

    input.arrangerEnabled = true;
    input.songWide.lengthBars = 4;
    // The revision has to reach the pattern even when there is nothing to play.
    input.heldNotesRevision = 7;
    pattern = render (input);
    EXPECT_EQ (pattern.length, 64);
    EXPECT_EQ (pattern.heldNotesRevision, 7);
}

TEST (PatternRenderer, LoopHoldsWholeArpCyclesWithTheArrangerOff)
{
    struct Case
    {
        const char* name;
        int gridLength;
        int rate;
        PitchList notes;
        bool inputEnabled;
        int octaves;
        int length;
        int cycle;
    };

    // A cycle ends when the grid and the arp's note list finish together: grid 4 against a triad
    // takes 12 arp steps. The loop is that cycle in sixteenths, rounded up to an even length, so 3
    // becomes 4. In the last case 7 notes over 3 octaves give 21, which meets the grid of 16 after
    // 336 arp steps; the cap of 4096 leaves 256 of them, 16 sixteenths each.
    const Case cases[] = {
        { "grid 3, cycle of one grid", 3, 3, { 60 }, true, 1, 4, 3 },
        { "grid 16 at 1/16", 16, 3, { 60, 64, 67, 71 }, false, 1, 16, 16 },
        { "grid 4 against a triad", 4, 3, { 60 }, true, 1, 12, 12 },
        { "grid 16 at 1/8", 16, 6, { 60, 64, 67, 71 }, false, 1, 32, 16 },
        { "triplets round to an even length", 3, 1, { 60 }, true, 1, 2, 3 },
        { "capped at 4096", 16, 13, { 60, 62, 64, 65, 67, 69, 71 }, false, 3, 4096, 256 },
    };

    for (const auto& c : cases)
    {
        auto input = makeInput (c.notes);
        input.songWide.gridLength = c.gridLength;
        Scene live;
        live.rate = c.rate;
        live.inputEnabled = c.inputEnabled;
        live.octaves = c.octaves;
        setLiveScene (input, live);

        const auto pattern = render (input);
        EXPECT_EQ (pattern.length, c.length) << c.name;
        EXPECT_EQ (pattern.cycleLength, c.cycle) << c.name;
        // The small subtraction keeps a quotient that lands a hair above a whole number from being
        // rounded up to one step too many.
        EXPECT_EQ (pattern.stepTimes.size(), (size_t) std::ceil (c.length / StepTiming::stepLength (c.rate) - 1e-9))
            << c.name;
    }
}

TEST (PatternRenderer, ArrangementLengthIsTheLoopWithTheArrangerOn)
{
    auto input = makeInput ({ 60 });
    input.arrangerEnabled = true;
    input.songWide.lengthBars = 4;
    // A grid of 3 does not divide 64, yet the loop stays at the arrangement's four bars and is not
    // stretched to a whole number of grids.
    input.songWide.gridLength = 3;
    setLiveScene (input, Scene {});

    const auto pattern = render (input);
    EXPECT_EQ (pattern.length, 64);
    EXPECT_EQ (pattern.notes.size(), 64u);
    EXPECT_EQ (pattern.cycleLength, 64);
    EXPECT_EQ (pattern.notes.back().markerSlot, 0);
}

TEST (PatternRenderer, GlobalTransposeDropsNotesThatLeaveTheMidiRange)
{
    auto input = makeInput ({ 72 });
    Scene live;
    live.octaves = 4; // C5 .. G8
    setLiveScene (input, live);
    const auto plain = render (input);

    input.globalTranspose = 24; // "+2 oct"
    const auto raised = render (input);

    // 103 + 24 = 127 is the highest pitch that survives the transpose. Notes above it are left
    // out, not lowered to 127.
    const auto kept = std::count_if (plain.notes.begin(), plain.notes.end(),
                                     [] (const PreviewNote& n) { return n.pitch <= 103; });
    // Makes sure that some notes really do go out of range; otherwise the count below would prove
    // nothing.
    ASSERT_LT (kept, (long) plain.notes.size());
    EXPECT_EQ ((long) raised.notes.size(), kept);

    for (const auto& note : raised.notes)
        EXPECT_LE (note.pitch, 127);

    // The chord spans keep the untransposed chord (players add the transpose).
    EXPECT_EQ (raised.chordSpans.front().pitches[0], 72);
}

TEST (PatternRenderer, VelocityComesFromTheHeldNotesOrTheVelocityLane)
{
    auto input = makeInput ({ 60, 67 });
    input.velocities = {};
    input.velocities[0] = 80;
    input.velocities[1] = 41;
    // (80 + 41) / 2 = 60.5 is cut to 60. The unused zero entries do not enter the mean.
    EXPECT_EQ (render (input).notes.front().velocity, 60); // integer mean

    input.fixedVelocity = true;
    EXPECT_EQ (render (input).notes.front().velocity, 100);

    input.velocities = {};
    input.fixedVelocity = false;
    EXPECT_EQ (render (input).notes.front().velocity, 100); // all zero

    Scene live;
    // This lane drives the velocity through its target of -1 below. An entry of -1 sets nothing,
    // so the second note falls back to 100.
    live.ccLanes[1] = { 0, -1, 127, 90, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    setLiveScene (input, live);
    input.laneTargets = { -2, -1 };
    const auto pattern = render (input);

    ASSERT_GE (pattern.notes.size(), 4u);
    EXPECT_EQ (pattern.notes[0].velocity, 1); // lane 0 is limited to 1
    EXPECT_EQ (pattern.notes[1].velocity, 100);
    EXPECT_EQ (pattern.notes[2].velocity, 127);
    EXPECT_EQ (pattern.notes[3].velocity, 90);
    // A lane used for velocity must not send controller events as well.
    EXPECT_TRUE (pattern.ccEvents.empty());
}

TEST (PatternRenderer, ControllerLanesBecomeSortedEvents)
{
    auto input = makeInput ({ 60, 64, 67, 71 });
    Scene live;
    // With a triad the loop would last 48 steps, three grids, and the lane events would repeat in
    // it.
    live.inputEnabled = false; // four notes: a loop of one grid
    live.ccLanes[0] = { 5, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    live.ccLanes[1] = { 7, 8, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };
    setLiveScene (input, live);
    input.laneTargets = { 74, 71 };

    const auto pattern = render (input);
    // One event from the first lane and two from the second; the -1 entries send nothing.
    ASSERT_EQ (pattern.ccEvents.size(), 3u);
    EXPECT_EQ (pattern.ccEvents[0].controller, 74); // equal times keep lane order
    EXPECT_EQ (pattern.ccEvents[1].controller, 71);
    EXPECT_DOUBLE_EQ (pattern.ccEvents[2].time, 1.0);
}

TEST (PatternRenderer, TiesOnCutEqualPitchesSoTheyDoNotOverlap)
{
    auto cells = stepsAt ({ 0 });
    // The second voice starts in column 2, in the middle of the tied note, on the same pitch.
    cells[GridRow::chord][2] = 1;
    auto input = makeInput ({ 60 }, cells);
    input.songWide.tiesEnabled = true;

    Scene live;
    live.cells = cells;
    live.chordType = 1; // "Root": every voice plays C4
    live.ties[GridRow::step] = { 0, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    setLiveScene (input, live);

    const auto pattern = render (input);
    ASSERT_EQ (pattern.notes.size(), 2u);
    // The shown length covers columns 0 to 5 and is not cut, so it differs from the length that is
    // played.
    EXPECT_DOUBLE_EQ (pattern.notes[0].length, 2.0); // tied to 5.5, cut where the next C4 starts
    EXPECT_DOUBLE_EQ (pattern.notes[0].displayLength, 6.0);
    EXPECT_DOUBLE_EQ (pattern.notes[1].length, 0.5);
}

TEST (PatternRenderer, TiedNoteKeepsItsLengthPastTheLoopEnd)
{
    auto cells = stepsAt ({ 15 });
    auto input = makeInput ({ 60 }, cells);
    input.songWide.tiesEnabled = true;

    Scene live;
    live.cells = cells;
    live.chordType = 1;
    // The ties in columns 0 and 1 continue the note from column 15 across the loop end: 2 tied
    // steps plus the usual 0.5 make 2.5, so it ends at 17.5 in a loop of 16.
    live.ties[GridRow::step][0] = 1;
    live.ties[GridRow::step][1] = 1;
    setLiveScene (input, live);

    const auto pattern = render (input);
    ASSERT_EQ (pattern.length, 16);
    ASSERT_EQ (pattern.notes.size(), 1u);
    EXPECT_DOUBLE_EQ (pattern.notes[0].start, 15.0);
    EXPECT_DOUBLE_EQ (pattern.notes[0].length, 2.5);
}

TEST (PatternRenderer, OneSpanAndStepTimesPerStretch)
{
    auto input = makeInput ({ 62 });
    Scene live;
    live.rate = 6; // "1/8"
    setLiveScene (input, live);

    const auto pattern = render (input);
    ASSERT_EQ (pattern.chordSpans.size(), 1u);
    const auto& span = pattern.chordSpans[0];
    EXPECT_EQ (span.fromStep, 0);
    // toStep is exclusive: the last step still finds this span, and the loop length itself finds
    // none.
    EXPECT_EQ (span.toStep, pattern.length);
    EXPECT_EQ (span.noteCount, 3);
    EXPECT_EQ (span.pitches[0], 62);
    // The chord follows the C major scale, so the held D gets F (65) as its third.
    EXPECT_EQ (span.pitches[1], 65);
    EXPECT_EQ (span.pitches[2], 69);
    EXPECT_EQ (span.keyRoot, 0);
    // -1 marks a span without a swing override.
    EXPECT_FLOAT_EQ (span.swing, -1.0f);
    EXPECT_EQ (pattern.findSpan (pattern.length - 1), &span);
    EXPECT_EQ (pattern.findSpan (pattern.length), nullptr);

    // At 1/8 a step lasts two sixteenths, hence half as many step times as the loop is long.
    ASSERT_EQ (pattern.stepTimes.size(), (size_t) pattern.length / 2);

    for (size_t i = 0; i < pattern.stepTimes.size(); ++i)
        EXPECT_DOUBLE_EQ (pattern.stepTimes[i], 2.0 * (double) i);

    // The comparison is on start alone, so notes that begin together may stand in either order.
    EXPECT_TRUE (std::is_sorted (pattern.notes.begin(), pattern.notes.end(),
                                 [] (const PreviewNote& a, const PreviewNote& b) { return a.start < b.start; }));
}

TEST (PatternRenderer, SilentChordStillCountsItsSteps)
{
    auto input = makeInput ({ 60 });
    Scene live;
    live.chordType = 0; // "Off"
    setLiveScene (input, live);

    const auto pattern = render (input);
    EXPECT_TRUE (pattern.notes.empty());
    // Length, step times and cycle are those of a full grid, so the loop keeps its timing while
    // the chord is silent.
    EXPECT_EQ (pattern.length, 16);
    EXPECT_EQ (pattern.stepTimes.size(), 16u);
    EXPECT_EQ (pattern.cycleLength, 16);
    ASSERT_EQ (pattern.chordSpans.size(), 1u);
    EXPECT_EQ (pattern.chordSpans[0].noteCount, 0);
}

TEST (PatternRenderer, RandomModeRendersTheSameEveryTime)
{
    auto input = makeInput ({ 60, 64, 67, 71 });
    Scene live;
    live.mode = 14; // "Random"
    live.inputEnabled = false;
    live.octaves = 2;
    setLiveScene (input, live);

    const auto first = render (input);
    const auto second = render (input);
    EXPECT_EQ (pitchesOf (first.notes), pitchesOf (second.notes));
    // 4 notes over 2 octaves make 8, which fits the grid of 16 twice.
    EXPECT_EQ (first.length, 16);
}
