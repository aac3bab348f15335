/*
 * Checks what rerolling the live scene may change under each scope and Spice, and whether the
 * random draws beneath it follow their intended odds. The GeneratorTest cases go through the song:
 * they set parameters and the live layer, run randomizeCurrentScene with a generator seeded from
 * the loop, and read the result back. The plain TEST cases call the generator functions directly,
 * and several count the outcomes of a long fixed-seed run and compare them with a probability.
 * Since the seeds are fixed, adding, removing or reordering a draw in the generator shifts the
 * results after it; the lane shapes at the end are compared value by value and are the most
 * sensitive to this.
 */
#include "GeneratorTestSupport.h"

#include "generators/PatternGenerator.h"
#include "generators/Randomize.h"
#include "generators/RandomizeScope.h"

#include <cmath>
#include <map>
#include <numeric>

using namespace PatternGenerator;

namespace
{
// A live scene far from anything Randomize would produce, so any section it
// wrongly touches shows.
void makeUnusualLiveScene (SongModel& song)
{
    using namespace ParamIds;

    song.setPlainValue (arpMode, 15.0f);
    song.setPlainValue (arpOctaves, 6.0f);
    song.setPlainValue (arpGate, 0.05f);
    song.setPlainValue (arpRate, 12.0f);
    song.setPlainValue (arpChordRowType, 8.0f);
    song.setPlainValue (arpAddBass, 5.0f);
    song.setPlainValue (arpChordType, 9.0f);
    song.setPlainValue (arpVoicing, 6.0f);
    song.setPlainValue (arpOctave, 2.0f);
    song.setPlainValue (arpInputEnabled, 0.0f);
    song.setPlainValue (arpEnabled, 0.0f);
    song.setPlainValue (arpSwing, 0.77f);
    song.setPlainValue (arpCcLaneNumber, 10.0f);
    song.setPlainValue (arpCcLane2Number, 11.0f);
    song.setPlainValue (root, 3.0f);
    song.setPlainValue (scale, 9.0f);

    song.editLive ([] (LiveLayer& live) {
        // All rows are cleared first, because the loop below only adds chord notes and this helper
        // runs again on scenes that Randomize has already filled.
        for (auto& row : live.cells)
            row.fill (0);

        for (size_t column = 0; column < (size_t) gridColumns; column += 3)
            live.cells[GridRow::chord][column] = 1;

        // Column 1 holds no note of its own, so this tie extends the chord at column 0 and gives
        // the ties something to lose.
        live.ties[GridRow::chord][1] = 1;
    });

    for (size_t i = 0; i < (size_t) gridColumns; ++i)
    {
        song.editLive ([&] (LiveLayer& live) {
            // Lane 0 becomes a ramp from 0 to 15 and lane 1 a ramp from 100 to 115, so a cleared,
            // shifted or swapped lane differs from the snapshot.
            live.lanes[0][i] = (int) i;
            live.lanes[1][i] = 100 + (int) i;
        });
    }
}

// Compares the fields of the input section. The inputEnabled switch is left out because it must
// hold for every scope and is checked separately.
bool sameInput (const Scene& a, const Scene& b)
{
    return a.bass == b.bass && a.chordType == b.chordType && a.voicing == b.voicing && a.octave == b.octave;
}

// The arp counterpart of sameInput, without arpEnabled for the same reason. The gate is compared
// exactly, since an untouched value must come back unchanged.
bool sameArp (const Scene& a, const Scene& b)
{
    return a.mode == b.mode && a.octaves == b.octaves && a.gate == b.gate && a.rate == b.rate
        && a.chordRowType == b.chordRowType;
}

// Within five standard deviations of a binomial count.
void expectFrequency (int count, int trials, double p, const juce::String& what)
{
    // The standard deviation of a measured frequency is the root of p(1 - p) / trials. For p =
    // 0.01 and 20000 trials that is about 0.0007, which gives a tolerance of about 0.0035. The
    // tiny last term keeps the tolerance above zero if p is 0 or 1.
    const auto tolerance = 5.0 * std::sqrt (p * (1.0 - p) / trials) + 1.0e-9;
    EXPECT_NEAR ((double) count / trials, p, tolerance) << what;
}
} // namespace

TEST_F (GeneratorTest, CalmEverythingGivesPlainStepsAndClearsTheRest)
{
    makeUnusualLiveScene (song);
    // The helper above switches the arp off, and Randomize leaves that switch as it finds it, so
    // it is turned on here before rendered notes are counted.
    set (ParamIds::arpEnabled, 1.0f);
    set (ParamIds::arpSpice, 0.0f);
    set (ParamIds::arpRandomizeScope, 0.0f);

    for (juce::int64 seed = 1; seed <= 30; ++seed)
    {
        auto random = seededRandom (seed);
        const auto feedback = randomizeCurrentScene (song, random);

        EXPECT_EQ (feedback, (EditFeedback { "Randomized", "action.randomize" }));
        EXPECT_EQ (song.liveLanes(), emptyLanes());
        // Clearing the modulation covers the targets as well as the values: both lanes must be
        // switched off, not just emptied.
        EXPECT_EQ (intValue (ParamIds::arpCcLaneNumber), laneOff);
        EXPECT_EQ (intValue (ParamIds::arpCcLane2Number), laneOff);
        EXPECT_EQ (value (ParamIds::arpSwing), 0.0f);
        // Root and scale keep the values from the unusual scene, so this scope does not reroll
        // them at Spice 0.
        EXPECT_EQ (intValue (ParamIds::root), 3);
        EXPECT_EQ (intValue (ParamIds::scale), 9);
        // Index 3 is the 1/16 rate. At Spice 0 it is the only outcome, as DrawsFollowTheirTables
        // also checks.
        EXPECT_EQ (intValue (ParamIds::arpRate), 3);

        GridCells steps {};
        steps[GridRow::step].fill (1);
        EXPECT_EQ (song.liveCells(), steps);
        EXPECT_EQ (song.liveTies(), GridTies {});

        ASSERT_TRUE (isValidModel (song));
        EXPECT_GT (renderedNoteCount (song), 0);
    }
}

TEST_F (GeneratorTest, ScopesLeaveTheOtherSectionsAlone)
{
    set (ParamIds::arpSpice, 1.0f);

    for (int scope = 0; scope < RandomizeScope::count; ++scope)
    {
        // The flags say which sections the scope may change. A section inside the scope is not
        // compared, because a reroll can return the old value by chance; a section outside it must
        // match the snapshot exactly.
        const auto flags = RandomizeScope::flagsFor (scope);

        for (juce::int64 seed = 1; seed <= 12; ++seed)
        {
            // The scene is rebuilt before each snapshot, so every pass starts far from a generated
            // result even though the pass before rerolled parts of it.
            makeUnusualLiveScene (song);
            set (ParamIds::arpRandomizeScope, (float) scope);
            const auto before = LiveState::of (song);

            // Mixing in the scope gives the same seed a different sequence in each scope: seed 1
            // gives 31 for scope 0 and 33 for scope 2.
            auto random = seededRandom (seed * 31 + scope);
            randomizeCurrentScene (song, random);
            const auto after = LiveState::of (song);
            const auto where = "scope " + juce::String (scope) + ", seed " + juce::String (seed);

            // The two enable switches are tested outside the flag checks: the helper turned them
            // off, and no scope may turn them on.
            EXPECT_FALSE (after.scene.inputEnabled) << where;
            EXPECT_FALSE (after.scene.arpEnabled) << where;

            if (! flags.grid)
            {
                EXPECT_EQ (after.scene.cells, before.scene.cells) << where;
                EXPECT_EQ (after.scene.ties, before.scene.ties) << where;
            }

            if (! flags.input)
            {
                EXPECT_TRUE (sameInput (after.scene, before.scene)) << where;
            }

            if (! flags.arp)
            {
                EXPECT_TRUE (sameArp (after.scene, before.scene)) << where;
            }

            if (! flags.modulation)
            {
                EXPECT_EQ (after.scene.ccLanes, before.scene.ccLanes) << where;
                EXPECT_EQ (after.lane0Target, before.lane0Target) << where;
                EXPECT_EQ (after.lane1Target, before.lane1Target) << where;
            }

            if (! flags.swing)
            {
                EXPECT_EQ (after.swing, before.swing) << where;
            }

            if (! flags.rootScale)
            {
                EXPECT_EQ (after.root, before.root) << where;
                EXPECT_EQ (after.scale, before.scale) << where;
            }

            ASSERT_TRUE (isValidModel (song)) << where;
        }
    }
}

TEST_F (GeneratorTest, ModulationOnlyAtSpiceZeroStillMakesOneLane)
{
    set (ParamIds::arpSpice, 0.0f);
    set (ParamIds::arpRandomizeScope, (float) RandomizeScope::modulationOnly);
    std::map<int, int> targets;

    for (juce::int64 seed = 1; seed <= 200; ++seed)
    {
        // Lane 1 gets a target and values again for each seed, so the checks below show them being
        // cleared and not just left empty.
        set (ParamIds::arpCcLane2Number, 11.0f);
        song.editLive ([&] (LiveLayer& live) { live.lanes[1].fill (64); });
        const auto cellsBefore = song.liveCells();

        auto random = seededRandom (seed);
        randomizeCurrentScene (song, random);

        const auto target = intValue (ParamIds::arpCcLaneNumber);
        ++targets[target];
        EXPECT_TRUE (target == laneVelocity || target == cutoffController || target == decayController);

        for (auto v : song.liveLanes()[0])
        {
            // Negative values mark empty steps, so the lower bound also requires that no step of
            // the generated lane is empty.
            EXPECT_TRUE (v >= 0 && v <= 127);
        }

        EXPECT_EQ (song.liveLanes()[1], emptyLanes()[1]);
        EXPECT_EQ (intValue (ParamIds::arpCcLane2Number), laneOff);
        EXPECT_EQ (song.liveCells(), cellsBefore);
        ASSERT_TRUE (isValidModel (song));
    }

    // The map holds one key per target drawn, so a size of 3 means that each of the three allowed
    // targets came up at least once.
    EXPECT_EQ (targets.size(), 3u);
}

TEST_F (GeneratorTest, RootAndScaleOnlyRerollsExactlyOneOfThem)
{
    set (ParamIds::arpRandomizeScope, (float) RandomizeScope::rootAndScaleOnly);
    int rootChanges = 0;
    int scaleChanges = 0;

    for (juce::int64 seed = 1; seed <= 300; ++seed)
    {
        // The starts run through 13 roots, where 0 is Off, and 16 scales. As 13 and 16 share no
        // factor, the first 208 seeds cover each pair of root and scale once.
        const auto rootBefore = (int) (seed % 13);
        const auto scaleBefore = (int) (seed % 16);
        set (ParamIds::root, (float) rootBefore);
        set (ParamIds::scale, (float) scaleBefore);
        set (ParamIds::arpSpice, (float) (seed % 5) * 0.25f);
        const auto cellsBefore = song.liveCells();

        auto random = seededRandom (seed);
        randomizeCurrentScene (song, random);

        const auto rootChanged = intValue (ParamIds::root) != rootBefore;
        const auto scaleChanged = intValue (ParamIds::scale) != scaleBefore;
        // Exactly one of the two must differ from its start. This also requires that the reroll
        // never lands on the old value, which would look like no change at all.
        EXPECT_NE (rootChanged, scaleChanged) << "seed " << seed;

        if (rootChanged)
        {
            // A rerolled root is a real key and never Off, even when the start was Off.
            EXPECT_NE (intValue (ParamIds::root), 0);
        }
        else
        {
            // Only scales below 14 are drawn, although the starts include 14 and 15, so a reroll
            // can leave those two but not reach them.
            EXPECT_LT (intValue (ParamIds::scale), 14);
        }
        EXPECT_EQ (song.liveCells(), cellsBefore);

        rootChanges += rootChanged ? 1 : 0;
        scaleChanges += scaleChanged ? 1 : 0;
    }

    EXPECT_GT (rootChanges, 100);
    EXPECT_GT (scaleChanges, 100);
}

TEST_F (GeneratorTest, SwingOnlyScalesTheCubeOfOneDraw)
{
    struct Case
    {
        float spice;
        float scale;
    };

    // Below Spice 0.5 "Swing only" still swings, at k = 0.5; from 0.5 on k = Spice.
    for (auto c : { Case { 0.2f, 0.25f }, Case { 0.0f, 0.25f }, Case { 0.8f, 0.4f } })
    {
        // The scale in each case is half of k: 0.25 for k = 0.5 and 0.4 for k = 0.8. A draw of 0.5
        // at Spice 0.8 gives 0.125 x 0.4 = 0.05.
        set (ParamIds::arpSpice, c.spice);
        set (ParamIds::arpRandomizeScope, (float) RandomizeScope::swingOnly);

        for (juce::int64 seed = 1; seed <= 40; ++seed)
        {
            auto random = seededRandom (seed);
            // A second generator with the same seed repeats the first draw, so the expected swing
            // can be worked out here. This holds only while the swing is the first thing drawn in
            // this scope.
            auto replay = seededRandom (seed);
            const auto g = replay.nextFloat();

            randomizeCurrentScene (song, random);

            // The parameter keeps two decimals.
            EXPECT_NEAR (value (ParamIds::arpSwing), g * g * g * c.scale, 0.0051f) << "Spice " << c.spice;
        }
    }
}

TEST_F (GeneratorTest, FreeRateStaysFreeAndRemembersTheGeneratedRate)
{
    set (ParamIds::arpRate, (float) ParamIds::freeRateIndex);
    set (ParamIds::arpSpice, 1.0f);
    set (ParamIds::arpRandomizeScope, 8.0f);

    for (juce::int64 seed = 1; seed <= 40; ++seed)
    {
        auto random = seededRandom (seed);
        randomizeCurrentScene (song, random);

        EXPECT_EQ (intValue (ParamIds::arpRate), ParamIds::freeRateIndex);
        // The rate parameter stays on free, so the drawn rate can be seen only through the
        // remembered one. The indices 0, 3 and 6 are 1/32, 1/16 and 1/8.
        const auto remembered = song.rememberedSyncedRate();
        EXPECT_TRUE (remembered == 0 || remembered == 3 || remembered == 6) << remembered;
    }
}

TEST_F (GeneratorTest, RandomizedScenesStayValidAndPlayable)
{
    for (juce::int64 seed = 1; seed <= 150; ++seed)
    {
        // The three settings repeat at different intervals, so their combinations keep changing.
        // Seed 12, for instance, gives Spice 0.1, scope 0 and grid length index 12.
        set (ParamIds::arpSpice, (float) (seed % 11) / 10.0f);
        set (ParamIds::arpRandomizeScope, (float) (seed % 6));
        set (ParamIds::arpGridLength, (float) (seed % 16));

        auto random = seededRandom (seed);
        randomizeCurrentScene (song, random);

        ASSERT_TRUE (isValidModel (song)) << "seed " << seed;

        // A generated grid may contain only rests, and then there is nothing to render.
        if (liveGridHasNotes (song))
        {
            EXPECT_GT (renderedNoteCount (song), 0) << "seed " << seed;
        }
    }
}

TEST (PatternGenerator, ChordTypeOffAlwaysGetsABass)
{
    juce::Random random (7);
    int offCount = 0;

    for (int run = 0; run < 20000; ++run)
    {
        Scene scene;
        // Runs alternate between Spice 1.0 and 0.3, so the rule is tested at both with the same
        // generator.
        generateScene (scene, random, run % 2 == 0 ? 1.0f : 0.3f, sections ({ &SceneReroll::input }));

        if (scene.chordType == 0)
        {
            ++offCount;
            EXPECT_NE (scene.bass, 0);
        }
    }

    // Without this check the test would also pass if chord type 0 were never drawn and the bass
    // never looked at.
    EXPECT_GT (offCount, 50);
}

TEST (PatternGenerator, DegreeCellsSkipTheOctaveValue)
{
    struct Case
    {
        int degreeCount;
        int highestCell;
    };

    // Cell values equal the degree up to 7 and lie one higher above that, because 8 is skipped.
    // With 12 degrees, degree 8 is stored as 9 and degree 12 as 13; with 7 or 5 degrees there is
    // no shift.
    for (auto c : { Case { 12, 13 }, Case { 7, 7 }, Case { 5, 5 } })
    {
        juce::Random random (c.degreeCount);
        std::map<int, int> seen;

        for (int run = 0; run < 3000; ++run)
        {
            Scene scene;
            generateScene (scene, random, 1.0f, sections ({ &SceneReroll::grid }, c.degreeCount));

            for (auto v : scene.cells[GridRow::degree])
                if (v != 0)
                    ++seen[v];

            EXPECT_EQ (scene.cells[GridRow::degreeA], GridCells {}[0]);
            EXPECT_EQ (scene.cells[GridRow::degreeB], GridCells {}[0]);
        }

        // count() leaves the map as it is. Reading seen[8] would insert that key, and for 7 or 5
        // degrees it would become the highest key, which the next check reads.
        EXPECT_EQ (seen.count (8), 0u) << c.degreeCount << " degrees";
        EXPECT_EQ (seen.rbegin()->first, c.highestCell) << c.degreeCount << " degrees";

        if (c.degreeCount == 12)
        {
            EXPECT_GT (seen[9], 0);
        }
    }
}

TEST (PatternGenerator, DrawsFollowTheirTables)
{
    constexpr int trials = 20000;
    juce::Random random (2024);

    std::map<int, int> octaves;
    std::map<int, int> spicyRates;

    for (int run = 0; run < trials; ++run)
    {
        Scene calm;
        generateScene (calm, random, 0.0f, sections ({ &SceneReroll::input, &SceneReroll::arp }));
        ++octaves[calm.octave];
        EXPECT_EQ (calm.rate, 3);

        Scene spicy;
        generateScene (spicy, random, 1.0f, sections ({ &SceneReroll::arp }));
        ++spicyRates[spicy.rate];
    }

    // The odds add up to 1. The rarest octaves are expected about 100 times in 20000 runs, enough
    // for a five-deviation check to mean something.
    const std::map<int, double> octaveOdds { { 0, 0.85 }, { -1, 0.08 }, { 1, 0.06 }, { 2, 0.005 }, { -2, 0.005 } };

    for (auto [octave, p] : octaveOdds)
        expectFrequency (octaves[octave], trials, p, "octave " + juce::String (octave));

    // The mode weights: the calm table, the mid table exactly at 0.5 (where
    // the blend turns from calm-to-mid to mid-to-spicy), a blend 70% of the
    // way to the spicy table at 0.85, and the spicy table.
    struct ModeTable
    {
        float spice;
        std::array<int, 16> weights;
    };

    // In the 0.85 row the blend is (0.85 - 0.5) / 0.5 = 0.7, rounded to whole weights: mode 0 goes
    // from 7 towards 4 and gives 4.9, so 5, and mode 9 goes from 6 towards 10 and gives 8.8, so 9.
    const ModeTable modeTables[] = {
        { 0.0f, { 20, 20, 15, 10, 5, 5, 5, 4, 3, 2, 2, 2, 2, 2, 2, 1 } },
        { 0.5f, { 7, 7, 7, 7, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6 } },
        { 0.85f, { 5, 5, 5, 5, 5, 5, 6, 6, 6, 9, 9, 7, 7, 9, 7, 4 } },
        { 1.0f, { 4, 4, 4, 4, 5, 5, 6, 6, 6, 10, 10, 8, 8, 10, 8, 3 } },
    };

    for (const auto& table : modeTables)
    {
        std::map<int, int> modes;

        for (int run = 0; run < trials; ++run)
        {
            Scene scene;
            generateScene (scene, random, table.spice, sections ({ &SceneReroll::arp }));
            ++modes[scene.mode];
        }

        // Each row is divided by its own sum, because the totals differ: the last row adds up to
        // 101 and the others to 100.
        const auto sum = (double) std::accumulate (table.weights.begin(), table.weights.end(), 0);

        for (int mode = 0; mode < 16; ++mode)
            expectFrequency (modes[mode], trials, table.weights[(size_t) mode] / sum,
                             "mode " + juce::String (mode) + " at Spice " + juce::String (table.spice));
    }

    expectFrequency (spicyRates[0], trials, 0.01, "rate 1/32");
    expectFrequency (spicyRates[3], trials, 0.95, "rate 1/16");
    expectFrequency (spicyRates[6], trials, 0.04, "rate 1/8");
    // The three counts must cover all the runs, so no other rate is ever drawn.
    EXPECT_EQ (spicyRates[0] + spicyRates[3] + spicyRates[6], trials);
}

// The base rhythms of the grid generator, "x" for a sounding column. Kind 4
// as a tail change starts from column 2, so its mask leaves column 0 out.
TEST (PatternGenerator, RhythmKindsSoundTheirColumns)
{
    struct Case
    {
        int kind;
        bool tailMask;
        const char* columns;
    };

    // Kind 5 is missing here because it is random and has no fixed pattern; its frequency is
    // checked further down.
    const Case cases[] = {
        { 0, false, "xxxxxxxxxxxxxxxx" }, { 1, false, ".x.x.x.x.x.x.x.x" }, { 2, false, "x.x.x.x.x.x.x.x." },
        { 3, false, "xxx.xxx.xxx.xxx." }, { 4, false, "x.xx.x..x.xx.x.." }, { 4, true, "..xx.x..x.xx.x.." },
        { 6, false, "xx.xx.x.xx.xx.x." }, { 7, false, "x..x..x.x..x..x." },
    };

    juce::Random random (5);

    for (const auto& c : cases)
    {
        std::string columns;

        for (int column = 0; column < gridColumns; ++column)
            columns += rhythmOn (c.kind, column, c.tailMask, random) ? 'x' : '.';

        EXPECT_EQ (columns, c.columns) << "kind " << c.kind << (c.tailMask ? " as a tail" : "");
    }

    // Kind 5 sounds a column when 0.4 + 0.4u > v: six times in ten.
    constexpr int trials = 20000;
    int on = 0;

    // Averaged over u the threshold is 0.4 + 0.4 x 0.5 = 0.6, which is the chance that v falls
    // below it. The column cycles, so the trials are spread over the whole grid.
    for (int run = 0; run < trials; ++run)
        on += rhythmOn (5, run % gridColumns, false, random) ? 1 : 0;

    expectFrequency (on, trials, 0.6, "kind 5");
}

TEST (PatternGenerator, LaneTargetsAvoidTheGivenOne)
{
    constexpr int trials = 20000;
    juce::Random random (99);
    std::map<int, int> free, avoidingVelocity;

    for (int run = 0; run < trials; ++run)
    {
        // Passing laneOff excludes none of the three targets, so this map shows the plain odds.
        ++free[pickLaneTarget (random, laneOff)];
        ++avoidingVelocity[pickLaneTarget (random, laneVelocity)];
    }

    expectFrequency (free[laneVelocity], trials, 0.6, "velocity");
    expectFrequency (free[cutoffController], trials, 0.3, "cutoff");
    expectFrequency (free[decayController], trials, 0.1, "decay");
    EXPECT_EQ (avoidingVelocity.count (laneVelocity), 0u);
    // The odds are not shared out in proportion, which would give cutoff 0.75. Cutoff takes over
    // the whole share of velocity, 0.6 + 0.3 = 0.9, and decay keeps its 0.1.
    expectFrequency (avoidingVelocity[cutoffController], trials, 0.9, "cutoff instead of velocity");
}

TEST (PatternGenerator, SecondLaneOnlyAtHighSpice)
{
    juce::Random random (5);
    int yes = 0;

    for (int run = 0; run < 20000; ++run)
    {
        // At 0.85 a second lane must never be wanted, while at 1.0 it is wanted one time in three.
        EXPECT_FALSE (wantsSecondLane (random, 0.85f));
        yes += wantsSecondLane (random, 1.0f) ? 1 : 0;
    }

    expectFrequency (yes, 20000, 1.0 / 3.0, "second lane at Spice 1");
}

TEST (PatternGenerator, PickRootFavoursNearbyKeysAndNeverRepeats)
{
    constexpr int trials = 20000;
    juce::Random random (11);
    std::map<int, int> fromOff, fromC;

    for (int run = 0; run < trials; ++run)
    {
        // Root 0 is Off and 1 is C, so the two maps show the draw without a current key and the
        // draw starting from C.
        ++fromOff[pickRoot (0, random)];
        ++fromC[pickRoot (1, random)];
    }

    // From "Off" the plain key weights (sum 64); from C, G and F (a fifth
    // away, weight 10 x 30 each) dominate.
    expectFrequency (fromOff[1], trials, 10.0 / 64.0, "C from Off");
    expectFrequency (fromOff[2], trials, 2.0 / 64.0, "C# from Off");
    EXPECT_EQ (fromOff.count (0), 0u);
    EXPECT_EQ (fromC.count (1), 0u);
    EXPECT_EQ (fromC.count (0), 0u);

    // Indexed by root. Each entry is the plain weight of the key times a factor for its distance
    // from C; Off and C itself are 0. The sum is 936, so F and G, at 300 each, come up about 32%
    // of the time.
    const double fromCWeights[13] { 0, 0, 2 * 3, 10 * 10, 2 * 15, 2 * 5, 10 * 30, 2 * 2, 10 * 30, 2 * 5, 10 * 15, 2 * 10, 2 * 3 };
    double sum = 0;

    for (auto w : fromCWeights)
        sum += w;

    for (int root = 1; root <= 12; ++root)
        expectFrequency (fromC[root], trials, fromCWeights[root] / sum, "root " + juce::String (root) + " from C");
}

TEST (PatternGenerator, PickDegreeLeavesOutTheFourthAndSeventhWhenCalm)
{
    juce::Random random (3);
    std::map<int, int> calm, spicy, pentatonic;

    for (int run = 0; run < 20000; ++run)
    {
        ++calm[pickDegree (random, 0.1f, 7)];
        ++spicy[pickDegree (random, 0.5f, 7)];
        ++pentatonic[pickDegree (random, 0.5f, 5)];
    }

    // count() on a map gives 0 or 1, so the sum is 0 only if neither degree was drawn in the whole
    // run.
    EXPECT_EQ (calm.count (4) + calm.count (7), 0u);
    EXPECT_GT (spicy[4], 0);
    EXPECT_GT (spicy[7], 0);
    // The lowest and highest keys show that a five-degree scale gives degrees 1 to 5 and reaches
    // both ends.
    EXPECT_EQ (pentatonic.begin()->first, 1);
    EXPECT_EQ (pentatonic.rbegin()->first, 5);
    // A scale with no degrees must still give a usable degree, so the answer is 1 even at full
    // Spice.
    EXPECT_EQ (pickDegree (random, 1.0f, 0), 1);
}

TEST (PatternGenerator, PickWeightedHandlesEmptyAndZeroWeights)
{
    juce::Random random (1);
    const int none[3] { 0, 0, 0 };
    const int onlyLast[3] { 0, 0, 5 };

    // With all weights at zero there is nothing to choose from, and the result must still be a
    // valid index, namely 0.
    EXPECT_EQ (pickWeighted (none, 3, random), 0);

    for (int run = 0; run < 100; ++run)
    {
        EXPECT_EQ (pickWeighted (onlyLast, 3, random), 2);
    }
}

TEST (PatternGenerator, GeneratedLanesStayInRangeAndFloorsLift)
{
    juce::Random random (17);

    for (int run = 0; run < 5000; ++run)
    {
        Lane lane {};
        generateLane (lane, random);

        for (auto v : lane)
        {
            ASSERT_TRUE (v >= 0 && v <= 127);
        }
    }

    for (int run = 0; run < 200; ++run)
    {
        Lane silent {};
        Lane loud {};
        loud.fill (127);

        // The silent lane must be lifted to a floor of at most 48, while the loud lane is already
        // above any such floor and must stay as it is.
        raiseLaneFloor (silent, random, 48);
        raiseLaneFloor (loud, random, 48);

        Lane level {};
        // A lane filled with the first lifted value must equal the whole lifted lane. That shows
        // one floor is shared by all steps; a floor drawn per step would leave the lane uneven.
        level.fill (silent[0]);
        Lane top {};
        top.fill (127);

        EXPECT_TRUE (silent[0] >= 0 && silent[0] <= 48);
        EXPECT_EQ (silent, level);
        EXPECT_EQ (loud, top);
    }
}

TEST (PatternGenerator, ChordRowTypeThresholds)
{
    struct Case
    {
        float f;
        int chordType;
        int expected;
    };

    // The values 0.54 and 0.55 sit on either side of one edge. The chord type matters too: below
    // that edge type 2 gives 3 where type 4 gives 0.
    const Case cases[] { { 0.0f, 2, 3 }, { 0.54f, 4, 0 }, { 0.55f, 4, 1 }, { 0.61f, 4, 2 }, { 0.67f, 0, 3 },
                         { 0.79f, 4, 4 }, { 0.85f, 4, 5 }, { 0.91f, 4, 6 }, { 0.95f, 4, 7 }, { 0.98f, 4, 8 } };

    for (const auto& c : cases)
    {
        EXPECT_EQ (chordRowTypeFor (c.f, c.chordType), c.expected) << c.f;
    }
}

// One lane of each shape, from seeds whose first draw picks it: a random walk
// (steps of at most 0.3), a four-step motif repeated lower, lower and higher,
// four pulses with decaying tails, four breakpoints (the last negative) with
// their decays, and a falling ramp.
TEST (PatternGenerator, LaneShapesFromFixedSeeds)
{
    struct Case
    {
        int shape;
        juce::int64 seed;
        Lane lane;
    };

    // In the row for shape 1 the motif 57, 42, 113, 37 returns 30 lower, then about 27 lower than
    // at first, then about 20 higher. There 113 would pass the top of the range and stops at 127.
    const Case cases[] = {
        { 0, 1, { 87, 101, 97, 108, 103, 95, 112, 99, 100, 102, 119, 113, 95, 99, 98, 106 } },
        { 1, 2233, { 57, 42, 113, 37, 27, 12, 83, 7, 30, 15, 86, 9, 77, 63, 127, 57 } },
        { 2, 4466, { 116, 93, 81, 73, 118, 95, 81, 74, 111, 91, 79, 72, 120, 96, 82, 74 } },
        { 3, 6698, { 120, 87, 73, 67, 121, 87, 73, 68, 119, 86, 73, 67, 2, 38, 53, 59 } },
        { 4, 8931, { 127, 114, 111, 102, 89, 81, 78, 68, 57, 48, 41, 31, 22, 15, 8, 0 } },
    };

    for (const auto& c : cases)
    {
        // The probe uses up the first draw to confirm that the seed still picks this shape. The
        // lane is then made from a fresh generator with the same seed, so that generateLane makes
        // that draw itself.
        juce::Random probe (c.seed);
        ASSERT_EQ (probe.nextInt (5), c.shape) << "seed " << c.seed;

        juce::Random random (c.seed);
        Lane lane {};
        generateLane (lane, random);
        // The comparison is exact, so a change in the number, order or rounding of the draws
        // inside a shape shows up here even when the lane still looks plausible.
        EXPECT_EQ (lane, c.lane) << "shape " << c.shape;
    }
}
