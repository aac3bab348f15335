#include "GeneratorTestSupport.h"
#include "MarkerActions.h"

#include "generators/ArrangementGenerator.h"
#include "generators/PatternGenerator.h"

#include <algorithm>
#include <map>
#include <set>

using namespace ArrangementGenerator;

namespace
{
// A scene the generator would never produce, to see which slots it wrote.
Scene markedScene()
{
    Scene scene;
    scene.mode = 13;
    scene.octaves = 6;
    scene.cells = {};
    scene.cells[GridRow::chord][5] = 1;
    return scene;
}

// The current scene plays from the live layer; its slot is left alone.
void fillOtherSlots (SongModel& song, const Scene& scene)
{
    for (int slot = 0; slot < sceneCount; ++slot)
        if (slot != song.currentSceneIndex())
            song.setScene (slot, scene);
}

void markAllSlots (SongModel& song)
{
    fillOtherSlots (song, markedScene());
}

void setBars (SongModel& song, int bars)
{
    song.setPlainValue (ParamIds::arpLength, (float) (bars - 1));
}

void placeMarker (SongModel& song, int slot, int stepPos, std::vector<MarkerAction> actions)
{
    song.editMarkers ([&] (Markers& markers) {
        auto& marker = markers[(size_t) slot];
        marker.used = true;
        marker.stepPos = stepPos;
        marker.actions = std::move (actions);
    });
}

std::vector<int> usedSlots (const SongModel& song)
{
    std::vector<int> slots;

    for (int slot = 0; slot < markerSlotCount; ++slot)
        if (song.markers()[(size_t) slot].used)
            slots.push_back (slot);

    return slots;
}

// Markers with their actions' degrees set to 0, to compare everything else.
Markers withoutDegrees (Markers markers)
{
    for (auto& marker : markers)
        for (auto& action : marker.actions)
            action.transposeAmount = 0;

    return markers;
}

std::vector<int> sceneTargets (const SongModel& song)
{
    std::vector<int> targets;

    for (const auto& marker : song.markers())
        targets.push_back (marker.used ? marker.actions.front().sceneTarget : -1);

    return targets;
}

void expectPlayable (const SongModel& song, const juce::String& where)
{
    if (playedScenesHaveNotes (song))
    {
        EXPECT_GT (renderedNoteCount (song), 0) << where;
    }
}
} // namespace

TEST_F (GeneratorTest, OneBarGivesMarkerOneAndASingleScene)
{
    setBars (song, 1);

    for (juce::int64 seed = 1; seed <= 40; ++seed)
    {
        markAllSlots (song);
        song.setMarkers (defaultMarkers());
        song.editMarkers ([&] (Markers& markers) { markers[0].actions.front().transposeAmount = 3; });
        set (ParamIds::arpSpice, (float) (seed % 5) * 0.25f);

        auto random = seededRandom (seed);
        const auto feedback = randomizeArrangement (song, Mode::everything, random);

        EXPECT_EQ (feedback, (EditFeedback { "Randomized arrangement", "action.randomize_markers" }));
        EXPECT_EQ (usedSlots (song), std::vector<int> { 0 });
        ASSERT_EQ (song.markers()[0].actions.size(), 1u);
        EXPECT_EQ (song.markers()[0].actions.front().sceneTarget, 0);
        EXPECT_EQ (song.markers()[0].actions.front().transposeAmount, 0);
        EXPECT_EQ (song.currentSceneIndex(), 0);

        for (int slot = 1; slot < sceneCount; ++slot)
            EXPECT_EQ (song.scenes()[(size_t) slot], markedScene()) << "slot " << slot;

        ASSERT_TRUE (isValidModel (song));
        expectPlayable (song, "seed " + juce::String (seed));
    }
}

TEST_F (GeneratorTest, TwelveBarsPlaceMarkersOnEvenBarsAndSomeOddOnes)
{
    setBars (song, 12);
    int oddPlaced = 0;
    int oddTrials = 0;

    for (juce::int64 seed = 1; seed <= 300; ++seed)
    {
        auto random = seededRandom (seed);
        randomizeArrangement (song, Mode::everything, random);

        std::set<int> bars;

        for (auto slot : usedSlots (song))
        {
            const auto pos = song.markers()[(size_t) slot].stepPos;
            EXPECT_EQ (pos % 16, 0);
            EXPECT_LT (pos, 12 * 16);
            EXPECT_TRUE (bars.insert (pos / 16).second) << "two markers on bar " << pos / 16;
        }

        EXPECT_LE ((int) bars.size() - 1, 10);

        for (int bar = 0; bar < 12; bar += 2)
            EXPECT_EQ (bars.count (bar), 1u) << "bar " << bar << ", seed " << seed;

        // Bar 11 can fall to the limit of ten markers; bars 1..9 cannot.
        for (int bar = 1; bar < 10; bar += 2)
        {
            ++oddTrials;
            oddPlaced += (int) bars.count (bar);
        }

        ASSERT_TRUE (isValidModel (song));
    }

    EXPECT_NEAR ((double) oddPlaced / oddTrials, 0.3, 0.07);
}

TEST_F (GeneratorTest, DegreesOnlyKeepsPlacedMarkersAndScenes)
{
    setBars (song, 4);
    markAllSlots (song);
    placeMarker (song, 1, 16, { sceneAction (3, false, 2), paramAction (ParamKind::chordType, 5) });
    placeMarker (song, 2, 32, { sceneAction (5) });
    song.editLive ([&] (LiveLayer& live) {
        live.cells[GridRow::step][2] = 0;
        live.cells[GridRow::root][2] = 1;
    });

    for (juce::int64 seed = 1; seed <= 40; ++seed)
    {
        const auto markersBefore = song.markers();
        const auto scenesBefore = song.scenes();
        const auto liveBefore = LiveState::of (song);

        auto random = seededRandom (seed);
        const auto feedback = randomizeArrangement (song, Mode::degreesOnly, random);

        EXPECT_EQ (feedback, (EditFeedback { "Randomized degrees", "action.randomize_degrees" }));
        EXPECT_EQ (withoutDegrees (song.markers()), withoutDegrees (markersBefore));
        EXPECT_EQ (song.markers()[1].actions[1].transposeAmount, 0) << "only first actions carry the degree";
        EXPECT_EQ (song.scenes(), scenesBefore);
        EXPECT_EQ (LiveState::of (song).scene, liveBefore.scene);
        ASSERT_TRUE (isValidModel (song));
    }
}

TEST_F (GeneratorTest, DegreesOnlyPlacesMarkersWhenOnlyMarkerOneExists)
{
    setBars (song, 4);
    markAllSlots (song);

    for (juce::int64 seed = 1; seed <= 20; ++seed)
    {
        song.setMarkers (defaultMarkers());
        const auto scenesBefore = song.scenes();
        const auto cellsBefore = song.liveCells();

        auto random = seededRandom (seed);
        const auto feedback = randomizeArrangement (song, Mode::degreesOnly, random);

        EXPECT_EQ (feedback, (EditFeedback { "Placed markers, randomized degrees", "action.randomize_degrees" }));

        // Four bars have a stride of 1: one marker on each bar after the first.
        EXPECT_EQ (usedSlots (song), (std::vector<int> { 0, 1, 2, 3 }));
        EXPECT_EQ (sceneTargets (song)[1], 0);
        EXPECT_EQ (song.scenes(), scenesBefore);
        EXPECT_EQ (song.liveCells(), cellsBefore);
        ASSERT_TRUE (isValidModel (song));
    }
}

TEST_F (GeneratorTest, ParamSectionsPlaySceneZeroAndCreateNoScene)
{
    setBars (song, 16);
    int runsWithParamSection = 0;

    for (juce::int64 seed = 1; seed <= 200; ++seed)
    {
        markAllSlots (song);
        set (ParamIds::arpSpice, (float) (seed % 11) / 10.0f);

        auto random = seededRandom (seed);
        const auto feedback = randomizeArrangement (song, seed % 2 == 0 ? Mode::everything : Mode::scenesOnly, random);
        EXPECT_EQ (feedback.key, "action.randomize_markers");

        std::set<int> targets;
        bool sawParam = false;

        for (auto slot : usedSlots (song))
        {
            const auto& marker = song.markers()[(size_t) slot];
            targets.insert (marker.actions.front().sceneTarget);

            if (marker.actions.size() > 1)
            {
                ASSERT_EQ (marker.actions.size(), 2u);
                const auto& override = marker.actions[1];
                EXPECT_EQ (override.action, ActionKind::param);
                EXPECT_EQ (marker.actions.front().sceneTarget, 0) << "a param section plays scene A";
                EXPECT_TRUE (std::set<int> ({ 1, 2, 3, 4, 6, 8 }).count (override.paramKind) == 1);
                sawParam = true;
            }
        }

        // New scenes take indices 1, 2, ... in order; the rest stay as they were.
        const auto sceneCountUsed = (int) targets.size();
        EXPECT_EQ (*targets.rbegin(), sceneCountUsed - 1) << "seed " << seed;

        for (int slot = sceneCountUsed; slot < sceneCount; ++slot)
            EXPECT_EQ (song.scenes()[(size_t) slot], markedScene()) << "seed " << seed << ", slot " << slot;

        runsWithParamSection += sawParam ? 1 : 0;
        ASSERT_TRUE (isValidModel (song)) << "seed " << seed;
        expectPlayable (song, "seed " + juce::String (seed));
    }

    EXPECT_GT (runsWithParamSection, 10);
}

// Past section A the arrangement plays variations of A (a few columns
// changed) and blends (A's first columns, a fresh scene's after) besides
// fresh scenes. Blends copy whole columns, so the sanitizer build also sees
// any write past the grid.
TEST_F (GeneratorTest, LaterSectionsVaryOrBlendSceneA)
{
    setBars (song, 16);
    int derivedFromA = 0;

    for (juce::int64 seed = 1; seed <= 200; ++seed)
    {
        set (ParamIds::arpSpice, (float) (seed % 11) / 10.0f);
        auto random = seededRandom (seed);
        randomizeArrangement (song, Mode::everything, random);
        ASSERT_TRUE (isValidModel (song)) << "seed " << seed;

        std::set<int> targets;

        for (auto slot : usedSlots (song))
            targets.insert (song.markers()[(size_t) slot].actions.front().sceneTarget);

        const auto a = song.captureLiveScene().cells;

        for (auto target : targets)
            if (target != 0 && changedColumns (song.scenes()[(size_t) target].cells, a) <= 8)
                ++derivedFromA;
    }

    EXPECT_GT (derivedFromA, 20);
}

// A second modulation lane the arrangement switched on sends something in
// the scenes it plays.
TEST_F (GeneratorTest, ASecondLaneThatRandomizePicksCarriesValues)
{
    setBars (song, 8);
    set (ParamIds::arpSpice, 1.0f);
    int runsWithSecondLane = 0;

    for (juce::int64 seed = 1; seed <= 100; ++seed)
    {
        auto random = seededRandom (seed);
        randomizeArrangement (song, Mode::everything, random);

        if (intValue (ParamIds::arpCcLane2Number) == PatternGenerator::laneOff)
            continue;

        ++runsWithSecondLane;
        bool sends = false;

        for (auto slot : usedSlots (song))
        {
            const auto target = song.markers()[(size_t) slot].actions.front().sceneTarget;
            const auto& lane = target == 0 ? song.liveLanes()[1] : song.scenes()[(size_t) target].ccLanes[1];
            sends = sends || std::any_of (lane.begin(), lane.end(), [] (int value) { return value >= 0; });
        }

        EXPECT_TRUE (sends) << "seed " << seed;
    }

    EXPECT_GT (runsWithSecondLane, 5);
}

TEST_F (GeneratorTest, FormAABAPointsMarkersOneTwoAndFourAtSceneZero)
{
    // With four bars marker placement draws nothing, so the form is the first draw.
    setBars (song, 4);
    juce::int64 seed = 1;

    while (seed < 1000)
    {
        auto probe = seededRandom (seed);

        if (makeForm (4, probe) == "AABA")
            break;

        ++seed;
    }

    ASSERT_LT (seed, 1000);

    auto random = seededRandom (seed);
    randomizeArrangement (song, Mode::everything, random);

    ASSERT_EQ (usedSlots (song), (std::vector<int> { 0, 1, 2, 3 }));

    for (auto slot : { 0, 1, 3 })
    {
        EXPECT_EQ (song.markers()[(size_t) slot].actions.front().sceneTarget, 0) << "slot " << slot;
        EXPECT_EQ (song.markers()[(size_t) slot].actions.size(), 1u);
    }

    const auto& b = song.markers()[2];
    const auto isOwnScene = b.actions.front().sceneTarget == 1 && b.actions.size() == 1;
    const auto isParamSection = b.actions.front().sceneTarget == 0 && b.actions.size() == 2;
    EXPECT_TRUE (isOwnScene || isParamSection);
    ASSERT_TRUE (isValidModel (song));
}

TEST_F (GeneratorTest, MutateWithOnlyMarkerOne)
{
    auto random = seededRandom (1);

    EXPECT_EQ (mutateArrangement (song, Mode::scenesOnly, random),
               (EditFeedback { "Mutate: nothing to change", "action.mutate_arrange" }));
    EXPECT_EQ (song.markers(), defaultMarkers());

    // Degrees can still move: Marker 1 at degree 0 gets one.
    EXPECT_EQ (mutateArrangement (song, Mode::degreesOnly, random), (EditFeedback { "Mutated", "action.mutate_arrange" }));
    EXPECT_GT (song.markers()[0].actions.front().transposeAmount, 0);
}

TEST_F (GeneratorTest, MutateArrangementKeepsToItsMode)
{
    setBars (song, 4);

    for (int mode : { Mode::everything, Mode::scenesOnly, Mode::degreesOnly })
    {
        for (juce::int64 seed = 1; seed <= 60; ++seed)
        {
            song.setMarkers (defaultMarkers());
            placeMarker (song, 1, 16, { sceneAction (1, false, 3) });
            placeMarker (song, 2, 48, { sceneAction (2) });
            placeMarker (song, 3, 32, { sceneAction (1, false, 6), paramAction (ParamKind::mode, 3) });
            placeMarker (song, 4, 80, { sceneAction (9, false, 2) }); // beyond the four bars
            set (ParamIds::arpSpice, (float) (seed % 5) * 0.25f);

            const auto before = song.markers();
            auto random = seededRandom (seed * 3 + mode);
            const auto feedback = mutateArrangement (song, mode, random);
            const auto where = "mode " + juce::String (mode) + ", seed " + juce::String (seed);

            EXPECT_EQ (feedback, (EditFeedback { "Mutated", "action.mutate_arrange" })) << where;
            EXPECT_EQ (song.markers()[4], before[4]) << where;

            for (int slot = 0; slot < 4; ++slot)
            {
                const auto& now = song.markers()[(size_t) slot].actions.front();
                const auto& was = before[(size_t) slot].actions.front();

                if (mode == Mode::scenesOnly)
                {
                    EXPECT_EQ (now.transposeAmount, was.transposeAmount) << where;
                }

                if (mode == Mode::degreesOnly)
                {
                    EXPECT_EQ (now.sceneTarget, was.sceneTarget) << where;
                }
            }

            ASSERT_TRUE (isValidModel (song)) << where;
            expectPlayable (song, where);
        }
    }
}

TEST_F (GeneratorTest, VariationSceneCopiesIntoTheLowestFreeSlot)
{
    // At Spice 0 Mutate makes one move, so a marker that ends on a new slot
    // got there by a variation of the scene it played before. Marker 1 plays
    // the current scene 0, marker 2 the given one.
    const struct
    {
        int secondScene;
        int lowestFree;
    } cases[] = { { 1, 2 }, { 3, 1 } };

    setBars (song, 4);
    set (ParamIds::arpSpice, 0.0f);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.secondScene);
        int variations = 0;

        for (juce::int64 seed = 1; seed <= 200; ++seed)
        {
            fillOtherSlots (song, Scene {});
            song.setMarkers (defaultMarkers());
            placeMarker (song, 1, 16, { sceneAction (c.secondScene) });
            song.editScene (c.secondScene, [&] (Scene& scene) {
                scene.mode = 5;
                scene.cells[GridRow::root].fill (1);
                scene.cells[GridRow::step].fill (0);
            });
            const auto before = sceneTargets (song);

            auto random = seededRandom (seed);
            mutateArrangement (song, Mode::scenesOnly, random);

            for (auto slot : { 0, 1 })
            {
                const auto target = song.markers()[(size_t) slot].actions.front().sceneTarget;
                const auto played = before[(size_t) slot];

                if (target == 0 || target == c.secondScene)
                    continue;

                EXPECT_EQ (target, c.lowestFree) << "seed " << seed;
                const auto source = played == 0 ? song.captureLiveScene() : song.scenes()[(size_t) played];
                const auto& copy = song.scenes()[(size_t) target];
                EXPECT_EQ (copy.mode, source.mode);
                // Two single changes, which may undo each other.
                EXPECT_LE (changedColumns (copy.cells, source.cells), 2);
                variations += copy.cells != source.cells ? 1 : 0;
            }

            ASSERT_TRUE (isValidModel (song));
        }

        EXPECT_GT (variations, 0);
    }
}

TEST (MakeForm, FormsHaveOneLetterPerSectionInOrder)
{
    auto random = seededRandom (8);
    const std::set<juce::String> tables[] { { "A" }, { "AA", "AB" }, { "AAA", "AAB", "ABA", "ABB", "ABC" },
                                            { "AAAA", "AABB", "ABAB", "AABA", "AAAB", "ABBA", "ABBB", "AABC", "ABCC" } };
    int twoSame = 0;

    for (int n = 0; n <= 11; ++n)
    {
        for (int run = 0; run < 500; ++run)
        {
            const auto form = makeForm (n, random);
            ASSERT_EQ (form.length(), juce::jmax (1, n));

            juce::juce_wchar highest = 'A' - 1;

            for (auto letter : form)
            {
                ASSERT_LE (letter, highest + 1) << form;
                highest = juce::jmax (highest, letter);
            }

            if (n <= 4)
            {
                EXPECT_EQ (tables[juce::jmax (1, n) - 1].count (form), 1u) << form;
            }

            twoSame += n == 2 && form == "AA" ? 1 : 0;
        }
    }

    EXPECT_NEAR (twoSame / 500.0, 4.0 / 7.0, 0.11);
}

TEST (Progressions, OnlyForTwoToEightMarkers)
{
    auto random = seededRandom (2);

    for (int count = 0; count <= 10; ++count)
    {
        const auto progression = pickProgression (count, random);

        if (count >= 2 && count <= 8)
        {
            EXPECT_EQ ((int) progression.size(), count);
        }
        else
        {
            EXPECT_TRUE (progression.empty());
        }
    }
}

TEST (Progressions, SubstitutionsRespectTheirNeighbours)
{
    struct Case
    {
        int degree, previous, next, expected;
    };

    const Case cases[] { { 4, -1, -1, 2 }, { 3, 0, 4, 1 }, { 0, -1, 3, 5 }, { 5, 3, -1, 0 },
                         { 4, 2, -1, 4 }, { 0, 4, 5, 0 }, { 1, -1, -1, 1 }, { 6, 0, 0, 6 } };

    auto random = seededRandom (3);

    for (const auto& c : cases)
    {
        EXPECT_EQ (substituteDegree (c.degree, c.previous, c.next, random, 1.0), c.expected) << c.degree;
        EXPECT_EQ (substituteDegree (c.degree, c.previous, c.next, random, 0.0), c.degree);
    }
}

// Each marker's substitute is checked against the unsubstituted degrees next
// to it; the last marker has no next one (it does not wrap to the first).
TEST (Progressions, SubstitutionsAlongAProgressionSeeTheirNeighbours)
{
    struct Case
    {
        std::vector<int> progression;
        std::vector<int> expected;
    };

    const Case cases[] = {
        { { 5, 3, 4, 0 }, { 0, 1, 2, 5 } },
        { { 0, 5 }, { 0, 5 } },
        { { 0, 4, 5, 3, 4 }, { 5, 2, 0, 1, 2 } },
        { { 0, 4, 5, 3, 0, 4 }, { 5, 2, 0, 1, 5, 2 } },
    };

    juce::Random random (1);

    for (const auto& c : cases)
        EXPECT_EQ (substituteAlong (c.progression, random, 1.0), c.expected);
}

TEST (ParamOverride, KindsAndValuesFollowTheirWeights)
{
    constexpr int trials = 18000;
    auto random = seededRandom (6);
    Scene scene;
    std::map<int, int> kinds;
    int sameAsScene = 0;

    for (int run = 0; run < trials; ++run)
    {
        const auto o = pickParamOverride (scene, random);
        ++kinds[o.kind];

        const auto current = o.kind == ParamKind::bass        ? scene.bass
                           : o.kind == ParamKind::chordType   ? scene.chordType
                           : o.kind == ParamKind::voicing     ? scene.voicing
                           : o.kind == ParamKind::octave      ? scene.octave + 2
                           : o.kind == ParamKind::mode        ? scene.mode
                                                              : scene.octaves - 1;
        sameAsScene += o.value == current ? 1 : 0;

        if (o.kind == ParamKind::bass || o.kind == ParamKind::octaves)
        {
            EXPECT_LT (o.value, 5) << "weight 0";
        }

        if (o.kind == ParamKind::chordType)
        {
            EXPECT_NE (o.value, 0) << "weight 0";
        }
    }

    const std::map<int, double> weights { { 1, 1 }, { 2, 6 }, { 3, 2 }, { 4, 3 }, { 6, 4 }, { 8, 2 } };
    EXPECT_EQ (kinds.size(), weights.size());

    for (auto [kind, weight] : weights)
        EXPECT_NEAR (kinds[kind] / (double) trials, weight / 18.0, 0.02) << "kind " << kind;

    EXPECT_LT (sameAsScene, trials / 50);
}

TEST (MutateGrid, ChangesOneToFourColumnsAndClearsTiesUnderNotes)
{
    auto random = seededRandom (10);

    for (auto spice : { 0.0f, 1.0f })
    {
        for (int run = 0; run < 300; ++run)
        {
            Scene scene;
            scene.ties[GridRow::step].fill (1);
            scene.ties[GridRow::root].fill (1);

            const auto before = scene.cells;
            mutateGrid (scene, random, spice, 7, 16);
            const auto changed = changedColumns (scene.cells, before);

            if (spice == 0.0f)
            {
                EXPECT_EQ (changed, 1);
            }
            else
            {
                EXPECT_TRUE (changed >= 1 && changed <= 4) << changed;
            }

            for (size_t row = 0; row < (size_t) gridRows; ++row)
                for (size_t column = 0; column < (size_t) gridColumns; ++column)
                    ASSERT_FALSE (scene.cells[row][column] != 0 && scene.ties[row][column] != 0);
        }
    }
}

TEST_F (GeneratorTest, CopySceneWithVariation)
{
    song.editScene (2, [&] (Scene& scene) {
        scene.mode = 9;
        scene.rate = 6;
        scene.syncedRate = 6;
    });
    song.setScene (5, markedScene());
    const auto revision = song.sceneRevision();

    auto random = seededRandom (1);
    copySceneWithVariation (song, 2, 2, random);
    EXPECT_EQ (song.sceneRevision(), revision);

    copySceneWithVariation (song, 2, 5, random);
    EXPECT_EQ (song.sceneRevision(), revision + 1);
    EXPECT_EQ (song.scenes()[5].mode, 9);
    EXPECT_EQ (song.scenes()[5].rate, 6);
    EXPECT_TRUE (changedColumns (song.scenes()[5].cells, song.scenes()[2].cells) >= 1);
    EXPECT_EQ (song.scenes()[2].mode, 9);

    // From the live scene, while the rate is "Free": the copy plays "Free" and
    // remembers the live synced rate.
    song.rememberSyncedRate (4);
    set (ParamIds::arpRate, (float) ParamIds::freeRateIndex);
    song.editLive ([&] (LiveLayer& live) {
        live.cells = {};
        live.cells[GridRow::root].fill (1);
    });
    copySceneWithVariation (song, 0, 7, random);

    EXPECT_EQ (song.scenes()[7].rate, ParamIds::freeRateIndex);
    EXPECT_EQ (song.scenes()[7].syncedRate, 4);
    EXPECT_LE (changedColumns (song.scenes()[7].cells, song.liveCells()), 8);
    EXPECT_GE (changedColumns (song.scenes()[7].cells, song.liveCells()), 1);
    ASSERT_TRUE (isValidModel (song));
}

TEST (BlendTies, TiesSurviveOnlyWithinTheirOwnPart)
{
    // Columns 0..3 come from A, 4..15 from B.
    Scene a;
    a.cells = {};
    a.cells[GridRow::step][2] = 1;
    a.ties[GridRow::step][3] = 1;
    a.cells[GridRow::root][15] = 1;
    a.ties[GridRow::root][0] = 1; // held round from column 15

    Scene b;
    b.cells = {};
    b.cells[GridRow::step][3] = 1;
    b.ties[GridRow::step][4] = b.ties[GridRow::step][5] = 1; // held from column 3, which is A's
    b.cells[GridRow::step][10] = 1;
    b.ties[GridRow::step][11] = b.ties[GridRow::step][12] = 1;

    auto blend = a;

    for (size_t row = 0; row < (size_t) gridRows; ++row)
    {
        for (size_t column = 4; column < (size_t) gridColumns; ++column)
        {
            blend.cells[row][column] = b.cells[row][column];
            blend.ties[row][column] = b.ties[row][column];
        }
    }

    repairBlendTies (blend, a, b, 4, 16);

    EXPECT_EQ (blend.ties[GridRow::step][3], 1);
    EXPECT_EQ (blend.ties[GridRow::root][0], 0);
    EXPECT_EQ (blend.ties[GridRow::step][4], 0);
    EXPECT_EQ (blend.ties[GridRow::step][5], 0);
    EXPECT_EQ (blend.ties[GridRow::step][11], 1);
    EXPECT_EQ (blend.ties[GridRow::step][12], 1);
}
