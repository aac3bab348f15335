#include "GeneratorTestSupport.h"

#include "editor/GeneratorRequests.h"
#include "generators/GridEdit.h"
#include "generators/Mutate.h"
#include "generators/PatternGenerator.h"
#include "generators/RandomizeScope.h"
#include "generators/Spice.h"

#include <map>

using namespace PatternGenerator;

namespace
{
GridCells stepsOnly()
{
    GridCells cells {};
    cells[GridRow::step].fill (1);
    return cells;
}

// The first lit row of a column, or -1.
int occupantOf (const GridCells& cells, size_t column)
{
    for (int row = 0; row < gridRows; ++row)
        if (cells[(size_t) row][column] != 0)
            return row;

    return -1;
}
} // namespace

TEST_F (GeneratorTest, SpiceSetsHowManyChangesOnePressMakes)
{
    set (ParamIds::arpRandomizeScope, 1.0f);
    std::map<int, int> changesSeen;

    for (auto spice : { 0.0f, 1.0f })
    {
        set (ParamIds::arpSpice, spice);

        for (juce::int64 seed = 1; seed <= 200; ++seed)
        {
            // A Step column always changes (to a rest or a root at Spice 0).
            song.editLive ([&] (LiveLayer& live) { live.cells = stepsOnly(); });
            auto random = seededRandom (seed);
            mutateCurrentScene (song, random);

            const auto changed = changedColumns (song.liveCells(), stepsOnly());

            if (spice == 0.0f)
            {
                EXPECT_EQ (changed, 1) << "seed " << seed;
            }
            else
            {
                EXPECT_GE (changed, 1);
                EXPECT_LE (changed, 4);
                ++changesSeen[changed];
            }

            ASSERT_TRUE (isValidModel (song));
        }
    }

    // Three continues at 0.85 each: four changes most of the time.
    EXPECT_GT (changesSeen[4], 80);
}

TEST_F (GeneratorTest, StepGridScopeTouchesOnlyCellsAndTies)
{
    set (ParamIds::arpRandomizeScope, 6.0f);
    set (ParamIds::arpSpice, 1.0f);
    set (ParamIds::arpTies, 1.0f);
    song.editLive ([&] (LiveLayer& live) { live.lanes[0].fill (50); });
    set (ParamIds::arpCcLaneNumber, 74.0f);

    for (juce::int64 seed = 1; seed <= 100; ++seed)
    {
        auto before = LiveState::of (song);
        auto random = seededRandom (seed);
        mutateCurrentScene (song, random);
        auto after = LiveState::of (song);

        before.scene.cells = after.scene.cells;
        before.scene.ties = after.scene.ties;
        EXPECT_EQ (after.scene, before.scene);
        EXPECT_EQ (after.swing, before.swing);
        EXPECT_EQ (after.root, before.root);
        EXPECT_EQ (after.scale, before.scale);
        ASSERT_TRUE (isValidModel (song));
    }
}

TEST_F (GeneratorTest, ModulationNeedsALaneUnlessItIsTheOnlyScope)
{
    set (ParamIds::arpSpice, 1.0f);

    // "+ Modulation" with lane 0 empty: the lanes never change.
    set (ParamIds::arpRandomizeScope, 3.0f);

    for (juce::int64 seed = 1; seed <= 100; ++seed)
    {
        auto random = seededRandom (seed);
        mutateCurrentScene (song, random);
        ASSERT_EQ (song.liveLanes(), emptyLanes());
    }

    // "Modulation only" fills one step of the empty lane 0, even at Spice 0.
    set (ParamIds::arpSpice, 0.0f);
    set (ParamIds::arpRandomizeScope, (float) RandomizeScope::modulationOnly);

    for (juce::int64 seed = 1; seed <= 100; ++seed)
    {
        song.editLive ([&] (LiveLayer& live) { live.lanes = emptyLanes(); });
        const auto cellsBefore = song.liveCells();
        auto random = seededRandom (seed);
        mutateCurrentScene (song, random);

        int filled = 0;

        for (auto v : song.liveLanes()[0])
        {
            if (v >= 0)
            {
                ++filled;
                EXPECT_LE (v, 127);
            }
        }

        EXPECT_EQ (filled, 1);
        EXPECT_EQ (song.liveLanes()[1], emptyLanes()[1]);
        EXPECT_EQ (song.liveCells(), cellsBefore);
    }
}

TEST_F (GeneratorTest, LaneValuesAtTheirLimitsMoveInward)
{
    // Spice 0: one change, by at most int (K) + 1 with K = 8.
    set (ParamIds::arpSpice, 0.0f);
    set (ParamIds::arpRandomizeScope, (float) RandomizeScope::modulationOnly);
    set (ParamIds::arpGridLength, 0.0f);

    for (auto start : { 0, 127 })
    {
        for (juce::int64 seed = 1; seed <= 50; ++seed)
        {
            song.editLive ([&] (LiveLayer& live) { live.lanes[0][0] = start; });
            auto random = seededRandom (seed);
            mutateCurrentScene (song, random);

            const auto moved = song.liveLanes()[0][0];
            EXPECT_NE (moved, start);
            EXPECT_LE (std::abs (moved - start), 8);
        }
    }
}

TEST_F (GeneratorTest, ChoicesAndNumbersTurnBackAtTheirEnds)
{
    struct Case
    {
        const char* id;
        float start;
        float expected;
    };

    const Case cases[] { { ParamIds::arpMode, 15.0f, 14.0f },        { ParamIds::arpMode, 0.0f, 1.0f },
                         { ParamIds::arpChordRowType, 8.0f, 7.0f }, { ParamIds::arpOctave, 2.0f, 1.0f },
                         { ParamIds::arpOctave, -2.0f, -1.0f },     { ParamIds::arpOctaves, 6.0f, 5.0f },
                         { ParamIds::arpGate, 1.0f, 0.8f },         { ParamIds::arpGate, 0.05f, 0.25f } };

    for (const auto& c : cases)
    {
        for (juce::int64 seed = 1; seed <= 20; ++seed)
        {
            set (c.id, c.start);
            auto random = seededRandom (seed);

            if (juce::String (c.id) == ParamIds::arpGate)
                nudgeFloat (song, c.id, 0.2f, random);
            else if (juce::String (c.id) == ParamIds::arpOctave || juce::String (c.id) == ParamIds::arpOctaves)
                stepInt (song, c.id, random);
            else
                stepChoice (song, c.id, random);

            EXPECT_NEAR (value (c.id), c.expected, 0.001f) << c.id << " from " << c.start;
        }
    }

    // Away from the ends both directions happen.
    std::map<int, int> seen;

    for (juce::int64 seed = 1; seed <= 50; ++seed)
    {
        set (ParamIds::arpMode, 7.0f);
        auto random = seededRandom (seed);
        stepChoice (song, ParamIds::arpMode, random);
        ++seen[intValue (ParamIds::arpMode)];
    }

    EXPECT_EQ (seen.size(), 2u);
    EXPECT_GT (seen[6], 0);
    EXPECT_GT (seen[8], 0);
}

TEST (MutateGridCell, AColumnNeverGetsTheVoiceItHas)
{
    struct Case
    {
        int row;
        int cell;
    };

    // Occupants: Step, Root, Chord, and a degree in each of the three degree rows.
    for (auto c : { Case { GridRow::step, 1 }, Case { GridRow::root, 1 }, Case { GridRow::chord, 1 },
                    Case { GridRow::degree, 3 }, Case { GridRow::degreeA, 9 }, Case { GridRow::degreeB, 1 } })
    {
        auto random = seededRandom (c.row);
        std::map<int, int> outcomes;

        for (int run = 0; run < 2000; ++run)
        {
            GridCells cells {};
            cells[(size_t) c.row][0] = c.cell;
            mutateGridCell (random, (float) (run % 11) / 10.0f, 1, 7, cells);

            const auto occupant = occupantOf (cells, 0);
            const auto voice = occupant < 0 ? -1 : occupant <= GridRow::degree ? GridRow::degree : occupant;
            const auto oldVoice = c.row <= GridRow::degree ? GridRow::degree : c.row;
            ++outcomes[voice];

            EXPECT_NE (voice, oldVoice) << "row " << c.row;

            if (occupant >= 0)
            {
                EXPECT_TRUE (occupant >= GridRow::degree) << "degrees go to the always-visible row";
            }
        }

        EXPECT_GT (outcomes[-1], 0) << "a rest is always possible";
    }

    // An empty column may stay empty.
    auto random = seededRandom (1);
    int stayedEmpty = 0;

    for (int run = 0; run < 500; ++run)
    {
        GridCells cells {};
        mutateGridCell (random, 0.5f, 1, 7, cells);
        stayedEmpty += occupantOf (cells, 0) < 0 ? 1 : 0;
    }

    EXPECT_GT (stayedEmpty, 0);
    EXPECT_LT (stayedEmpty, 500);
}

TEST (MutateGridCell, StaysWithinTheColumnCount)
{
    auto random = seededRandom (4);

    for (int run = 0; run < 500; ++run)
    {
        auto cells = stepsOnly();
        mutateGridCell (random, 1.0f, 5, 7, cells);

        for (size_t column = 5; column < (size_t) gridColumns; ++column)
            ASSERT_EQ (occupantOf (cells, column), GridRow::step);
    }
}

TEST (ClearTiesUnderNewNotes, ANewNoteEndsTheTieItLandsIn)
{
    // Step note at 0 held through 1..3; a new note lands on 2.
    GridCells before {};
    before[GridRow::step][0] = 1;
    GridTies ties {};
    ties[GridRow::step][1] = ties[GridRow::step][2] = ties[GridRow::step][3] = 1;

    auto after = before;
    after[GridRow::step][2] = 1;
    clearTiesUnderNewNotes (before, after, ties, 16);

    EXPECT_EQ (ties[GridRow::step][1], 1);
    EXPECT_EQ (ties[GridRow::step][2], 0);
    EXPECT_EQ (ties[GridRow::step][3], 0);

    // Within a grid of 4 the run wraps: a note at 3 held through 0 and 1,
    // then a new note at 0.
    GridCells wrapBefore {};
    wrapBefore[GridRow::root][3] = 1;
    GridTies wrapTies {};
    wrapTies[GridRow::root][0] = wrapTies[GridRow::root][1] = 1;
    wrapTies[GridRow::root][5] = 1;

    auto wrapAfter = wrapBefore;
    wrapAfter[GridRow::root][0] = 1;
    clearTiesUnderNewNotes (wrapBefore, wrapAfter, wrapTies, 4);

    EXPECT_EQ (wrapTies[GridRow::root][0], 0);
    EXPECT_EQ (wrapTies[GridRow::root][1], 0);
    EXPECT_EQ (wrapTies[GridRow::root][5], 1) << "columns beyond the grid length are left alone";
}

TEST_F (GeneratorTest, MutateLeavesTiesNormalised)
{
    set (ParamIds::arpTies, 1.0f);
    set (ParamIds::arpSpice, 1.0f);
    set (ParamIds::arpRandomizeScope, 1.0f);

    for (juce::int64 seed = 1; seed <= 100; ++seed)
    {
        song.editLive ([&] (LiveLayer& live) {
            live.cells = {};
            live.ties = {};
            live.cells[GridRow::step][0] = 1;
            live.cells[GridRow::root][8] = 1;
        });

        for (size_t column = 1; column < 8; ++column)
            song.editLive ([&] (LiveLayer& live) { live.ties[GridRow::step][column] = 1; });

        auto random = seededRandom (seed);
        mutateCurrentScene (song, random);

        auto normalised = song.liveTies();
        GridEdit::normaliseAllTies (song.liveCells(), normalised, 16);
        EXPECT_EQ (song.liveTies(), normalised);
        ASSERT_TRUE (isValidModel (song));

        if (liveGridHasNotes (song))
        {
            EXPECT_GT (renderedNoteCount (song), 0);
        }
    }
}

TEST_F (GeneratorTest, OnlyScopesWithNoWeightStillMutate)
{
    // "Root and Scale only" has weight 0 and falls back to weight 1; at
    // Spice 0 that is one change.
    set (ParamIds::arpRandomizeScope, (float) RandomizeScope::rootAndScaleOnly);
    set (ParamIds::arpSpice, 0.0f);

    for (juce::int64 seed = 1; seed <= 50; ++seed)
    {
        const auto before = LiveState::of (song);
        auto random = seededRandom (seed);
        mutateCurrentScene (song, random);
        const auto after = LiveState::of (song);

        EXPECT_TRUE ((after.root != before.root) != (after.scale != before.scale));
    }

    // "Swing only" at Spice 0 nudges the swing by 0.06.
    set (ParamIds::arpRandomizeScope, (float) RandomizeScope::swingOnly);
    set (ParamIds::arpSwing, 0.5f);

    auto random = seededRandom (1);
    mutateCurrentScene (song, random);
    EXPECT_NEAR (std::abs (value (ParamIds::arpSwing) - 0.5f), 0.06f, 0.0051f);
}

TEST (Spice, DangerStartsAboveEightyPercent)
{
    struct Case
    {
        double value;
        bool danger;
        const char* text;
        const char* key;
    };

    const Case cases[] { { 0.0, false, "Spice: 0%", "arpspice" },
                         { 0.8, false, "Spice: 80%", "arpspice" },
                         { (double) 0.8f, false, "Spice: 80%", "arpspice" },
                         { 0.81, true, "Spice: 81%", "arpspice.danger" },
                         { (double) 0.81f, true, "Spice: 81%", "arpspice.danger" },
                         { 1.0, true, "Spice: 100%", "arpspice.danger" } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (Spice::isDanger (c.value), c.danger) << c.value;
        EXPECT_EQ (Spice::feedback (c.value), (EditFeedback { c.text, c.key })) << c.value;
    }
}

TEST_F (GeneratorTest, HostTriggersRunOnceAndResetTheirParameters)
{
    const auto& requests = processor.getEditorContext().requests;
    auto random = seededRandom (1);
    EXPECT_TRUE (performPendingGeneratorRequests (song, requests, random).empty());

    set (ParamIds::arpRandomize, 1.0f);
    set (ParamIds::arpMutate, 1.0f);
    requests.randomize = true;
    requests.mutate = true;

    const auto messages = performPendingGeneratorRequests (song, requests, random);

    ASSERT_EQ (messages.size(), 2u);
    EXPECT_EQ (messages[0], (EditFeedback { "Randomized", "action.randomize" }));
    EXPECT_EQ (messages[1], (EditFeedback { "Mutated", "action.mutate" }));
    EXPECT_FALSE (song.boolValue (ParamIds::arpRandomize));
    EXPECT_FALSE (song.boolValue (ParamIds::arpMutate));
    EXPECT_FALSE (requests.randomize.load());
    EXPECT_FALSE (requests.mutate.load());
    EXPECT_TRUE (performPendingGeneratorRequests (song, requests, random).empty());

    requests.mutate = true;
    const auto mutateOnly = performPendingGeneratorRequests (song, requests, random);
    ASSERT_EQ (mutateOnly.size(), 1u);
    EXPECT_EQ (mutateOnly[0].text, "Mutated");
}
