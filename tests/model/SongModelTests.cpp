#include "engine/ArpOrder.h"
#include "engine/Chords.h"
#include "engine/PatternSettings.h"
#include "model/Arrangement.h"
#include "model/SongModel.h"
#include "model/ParameterIds.h"
#include "HeadlessProcessor.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
class SongModelTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    SongModel& song = processor.getEditorContext().song;

    // Puts a recognisable scene into the live layer.
    void editLiveScene (int seed)
    {
        song.setPlainValue (ParamIds::arpMode, (float) (seed % 16));
        song.setPlainValue (ParamIds::arpGate, 0.05f * (float) (1 + seed % 19));
        song.setPlainValue (ParamIds::arpOctaves, (float) (1 + seed % 6));
        song.setPlainValue (ParamIds::arpChordType, (float) (seed % 10));
        song.setPlainValue (ParamIds::arpRate, (float) (seed % 14));
        song.editLive ([&] (LiveLayer& live) {
            live.cells = {};
            live.cells[GridRow::degree][(size_t) (seed % 16)] = 1 + seed % 7;
            live.cells[GridRow::chord][(size_t) ((seed + 3) % 16)] = 1;
            live.ties = {};
            live.ties[GridRow::degree][(size_t) ((seed + 1) % 16)] = 1;
            live.lanes = emptyLanes();
            live.lanes[1][(size_t) (seed % 16)] = seed % 128;
        });
    }
};
} // namespace

TEST_F (SongModelTest, LeavingASceneAndComingBackRestoresItExactly)
{
    editLiveScene (5);
    const auto sceneZero = song.captureLiveScene();

    song.switchScene (3);
    editLiveScene (11);
    const auto sceneThree = song.captureLiveScene();

    song.switchScene (0);
    EXPECT_EQ (song.captureLiveScene(), sceneZero);

    song.switchScene (3);
    EXPECT_EQ (song.captureLiveScene(), sceneThree);
    EXPECT_EQ (song.currentSceneIndex(), 3);
}

TEST_F (SongModelTest, SwitchingToTheCurrentSceneChangesNothing)
{
    editLiveScene (7);
    const auto before = song.captureLiveScene();
    song.editLive ([] (LiveLayer& live) { live.cells[GridRow::root][0] = 1; }); // not yet stored in the slot
    song.takePreviewDirty();

    song.switchScene (song.currentSceneIndex());

    EXPECT_EQ (song.liveCells()[GridRow::root][0], 1);
    EXPECT_NE (song.scenes()[0], before);
    EXPECT_FALSE (song.isPreviewDirty());
}

TEST_F (SongModelTest, FreeRateIsSharedByEverySceneAndEachKeepsItsSyncedRate)
{
    for (int i = 0; i < 3; ++i)
    {
        song.switchScene (i);
        song.setPlainValue (ParamIds::arpRate, (float) (2 * i + 1));
    }

    song.switchScene (0);
    song.setPlainValue (ParamIds::arpRate, (float) ParamIds::freeRateIndex);
    song.switchScene (1);

    EXPECT_EQ (song.intValue (ParamIds::arpRate), ParamIds::freeRateIndex);

    for (int i = 0; i < sceneCount; ++i)
        if (i != song.currentSceneIndex())
            EXPECT_EQ (song.scenes()[(size_t) i].rate, ParamIds::freeRateIndex) << "scene " << i;

    // Leaving "Free" gives each scene its own synced rate back.
    song.setPlainValue (ParamIds::arpRate, 3.0f);
    song.switchScene (2);
    EXPECT_EQ (song.intValue (ParamIds::arpRate), 5);
    song.switchScene (0);
    EXPECT_EQ (song.intValue (ParamIds::arpRate), 1);
}

TEST (SceneRate, FollowsTheSongsFreeRate)
{
    constexpr auto free = ParamIds::freeRateIndex;

    struct Case { int rate, syncedRate; bool songFree; int expectedRate, expectedSynced; };
    const Case cases[] = {
        { 6, 3, true, free, 6 },      // goes Free, remembering its own rate
        { free, 9, true, free, 9 },   // already Free
        { free, 9, false, 9, 9 },     // back to its synced rate
        { free, 40, false, 13, 40 },  // a stored synced rate out of range plays the slowest synced rate
        { free, -3, false, 0, -3 },
        { 6, 3, false, 6, 3 },        // a synced scene in a synced song keeps both
    };

    for (const auto& c : cases)
    {
        Scene scene;
        scene.rate = c.rate;
        scene.syncedRate = c.syncedRate;
        scene.followSongRate (c.songFree);
        EXPECT_EQ (scene.rate, c.expectedRate) << c.rate << " " << c.syncedRate << " " << c.songFree;
        EXPECT_EQ (scene.syncedRate, c.expectedSynced) << c.rate << " " << c.syncedRate << " " << c.songFree;
    }
}

// A scene slot that was never edited and the live layer with every
// parameter at its default are the same scene.
TEST_F (SongModelTest, DefaultSceneIsTheLiveLayerAtTheParameterDefaults)
{
    resetToTableDefaults (processor);

    song.editLive ([&] (LiveLayer& live) {
        live.cells = defaultCells();
        live.lanes = emptyLanes();
        live.ties = {};
    });

    const Scene fresh;
    auto captured = song.captureLiveScene();
    EXPECT_FLOAT_EQ (captured.freeHz, fresh.freeHz);
    EXPECT_FLOAT_EQ (captured.gate, fresh.gate);
    captured.freeHz = fresh.freeHz;
    captured.gate = fresh.gate;
    EXPECT_EQ (captured, fresh);
}

TEST_F (SongModelTest, CustomScaleIsNormalisedAndOnlyAChangeCounts)
{
    struct Case { int mask; int stored; };
    const Case cases[] = { { 0x1000, 1 }, { 0, 0 }, { 0xAB5, 0xAB5 }, { 0xAB4, 0xAB5 }, { 0x1FFFF, 0xFFF } };

    for (const auto& c : cases)
    {
        song.setCustomScale (c.mask);
        EXPECT_EQ (song.customScale(), c.stored) << std::hex << c.mask;
    }

    const auto revision = song.scaleRevision();
    song.setCustomScale (0xFFF);
    EXPECT_EQ (song.scaleRevision(), revision);
    song.setCustomScale (0x91);
    EXPECT_EQ (song.scaleRevision(), revision + 1);
}

TEST_F (SongModelTest, SnapshotRestoresTheWholeSong)
{
    editLiveScene (2);
    song.switchScene (4);
    editLiveScene (9);
    song.editMarkers ([&] (Markers& markers) {
        markers[3].used = true;
        markers[3].stepPos = 37;
    });
    song.setCustomScale (0x5AD);
    song.setPlainValue (ParamIds::arpSwing, 0.4f);
    const auto snapshot = song.makeSnapshot();

    song.switchScene (0);
    editLiveScene (13);
    song.editMarkers ([&] (Markers& markers) { markers[3].used = false; });
    song.setCustomScale (0);
    song.setPlainValue (ParamIds::arpSwing, 0.0f);

    song.restoreSnapshot (snapshot);

    EXPECT_EQ (song.makeSnapshot(), snapshot);
    EXPECT_EQ (song.currentSceneIndex(), 4);
}

TEST (ArrangementQueries, SlotsOrdinalsAndActiveMarkers)
{
    auto markers = defaultMarkers();
    EXPECT_EQ (Arrangement::findFreeMarkerSlot (markers), 1);

    markers[5].used = true;
    markers[5].stepPos = 16;
    markers[2].used = true;
    markers[2].stepPos = 16;

    // Equal positions: the higher slot is in force, the lower one numbered first.
    EXPECT_EQ (Arrangement::activeMarkerAt (markers, 16), 5);
    EXPECT_EQ (Arrangement::activeMarkerAt (markers, 15), 0);
    EXPECT_EQ (Arrangement::activeMarkerAt (markers, -1), -1);
    EXPECT_EQ (Arrangement::markerOrdinal (markers, 2, 64), 2);
    EXPECT_EQ (Arrangement::markerOrdinal (markers, 5, 64), 3);

    // A marker past the arrangement end keeps its slot number.
    EXPECT_EQ (Arrangement::markerOrdinal (markers, 5, 16), 6);

    for (int slot = 1; slot < markerSlotCount; ++slot)
        markers[(size_t) slot].used = true;

    EXPECT_EQ (Arrangement::findFreeMarkerSlot (markers), -1);
    EXPECT_EQ (Arrangement::countMarkers (markers), 11);
}

TEST (ArrangementQueries, StepPositionsAreShownAsBarAndStep)
{
    struct Case { int step; const char* text; };
    const Case cases[] = { { 0, "Bar 1.1" }, { 37, "Bar 3.6" }, { -5, "Bar 1.1" }, { 300, "Bar 16.16" } };

    for (const auto& c : cases)
        EXPECT_EQ (Arrangement::formatStepPosition (c.step), c.text) << c.step;
}

TEST (ArrangementQueries, LoadedActionsAreNormalised)
{
    Marker marker;
    marker.actions.clear();
    Arrangement::normaliseMarkerActions (marker, false);
    ASSERT_EQ (marker.actions.size(), 1u);
    EXPECT_EQ (marker.actions[0], MarkerAction {});

    MarkerAction paramAction;
    paramAction.action = ActionKind::transpose;
    MarkerAction sceneAction;
    marker.actions = { paramAction, sceneAction };
    Arrangement::normaliseMarkerActions (marker, false);
    EXPECT_EQ (marker.actions[0].action, ActionKind::scene);
    EXPECT_EQ (marker.actions[1].action, ActionKind::param);

    MarkerAction first;
    first.transposeAmount = 5;
    MarkerAction degree;
    degree.action = ActionKind::degree;
    degree.transposeAmount = 4;
    marker.actions = { first, degree };
    Arrangement::normaliseMarkerActions (marker, true);
    EXPECT_EQ (marker.actions[0].transposeAmount, 6);
    EXPECT_EQ (marker.actions[1].action, ActionKind::param);
}

TEST (DegreeCellCycle, WalksTheScaleThenTheOctaveThenOff)
{
    const auto cycle = [] (int scaleSize)
    {
        std::vector<int> values { 0 };

        for (int i = 0; i < 20 && (values.size() == 1 || values.back() != 0); ++i)
            values.push_back (nextDegreeCellValue (values.back(), scaleSize));

        return values;
    };

    EXPECT_EQ (cycle (7), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 0 }));
    EXPECT_EQ (cycle (5), (std::vector<int> { 0, 1, 2, 3, 4, 5, 8, 0 }));
    EXPECT_EQ (cycle (12), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 8, 0 }));
}

TEST_F (SongModelTest, EveryEditMarksThePreviewAndBumpsWhatTheViewsWatch)
{
    struct Case
    {
        const char* name;
        std::function<void (SongModel&)> edit;
        int sceneRevisions;
        int arrangementRevisions;
    };

    auto placed = defaultMarkers();
    placed[3].used = true;
    placed[3].stepPos = 40;
    Scene stored;
    stored.mode = 7;

    const Case cases[] {
        { "live layer", [] (SongModel& s) { s.editLive ([] (LiveLayer& live) { live.lanes[0][2] = 90; }); }, 0, 0 },
        { "marker in place", [] (SongModel& s) { s.editMarkers ([] (Markers& m) { m[0].actions[0].transposeAmount = 2; }); }, 0, 0 },
        { "whole arrangement", [&] (SongModel& s) { s.setMarkers (placed); }, 0, 1 },
        { "stored slot", [&] (SongModel& s) { s.setScene (5, stored); }, 1, 0 },
        { "slot edited in place", [] (SongModel& s) { s.editScene (6, [] (Scene& scene) { scene.octaves = 3; }); }, 1, 0 },
        { "preset song", [&] (SongModel& s) { s.loadScenesAndMarkers ({}, placed); }, 1, 1 },
    };

    for (const auto& c : cases)
    {
        song.takePreviewDirty();
        const auto scenes = song.sceneRevision();
        const auto arrangement = song.arrangementRevision();

        c.edit (song);

        EXPECT_TRUE (song.isPreviewDirty()) << c.name;
        EXPECT_EQ (song.sceneRevision() - scenes, c.sceneRevisions) << c.name;
        EXPECT_EQ (song.arrangementRevision() - arrangement, c.arrangementRevisions) << c.name;
    }

    EXPECT_EQ (song.markers(), placed);
    EXPECT_EQ (song.currentSceneIndex(), 0);
}

TEST_F (SongModelTest, ASceneSetOnTheCurrentSlotPlaysFromTheLiveLayer)
{
    song.switchScene (2);
    song.setPlayingSceneOverride (4);
    editLiveScene (5);

    Scene incoming;
    incoming.gate = 0.4f;
    incoming.cells[GridRow::chord].fill (1);
    song.setScene (2, incoming);

    EXPECT_EQ (song.liveCells(), incoming.cells);
    EXPECT_FLOAT_EQ (song.plainValue (ParamIds::arpGate), 0.4f);
    EXPECT_NE (song.scenes()[2], incoming) << "the slot itself is refreshed when the scene is left";

    song.editScene (2, [] (Scene& scene) { scene.cells[GridRow::chord][0] = 0; });
    EXPECT_EQ (song.liveCells()[GridRow::chord][0], 0);
    EXPECT_EQ (song.liveCells()[GridRow::chord][1], 1) << "an edit in place starts from the live layer";

    song.loadScenesAndMarkers ({}, defaultMarkers());
    EXPECT_EQ (song.playingSceneOverride(), -1) << "a loaded song ends the forced scene";
}

// A scene from a file may hold a choice beyond the last this version offers.
// It plays the same through a marker (which renders the slot) as after the
// user switches to it (which puts it on the controls).
TEST_F (SongModelTest, AChoiceBeyondTheLastPlaysAlikeThroughAMarkerAndAfterASwitch)
{
    const struct
    {
        const char* name;
        std::function<void (Scene&)> setBeyond;
        std::function<int (const PatternSettings&)> played;
    } cases[] = {
        { "chord row", [] (Scene& s) { s.chordRowType = ChordRowType::numChoices + 3; },
          [] (const PatternSettings& p) { return p.chordRowType; } },
        { "chord type", [] (Scene& s) { s.chordType = ChordType::numChoices + 3; },
          [] (const PatternSettings& p) { return p.chordType; } },
        { "voicing", [] (Scene& s) { s.voicing = Voicing::numChoices + 3; },
          [] (const PatternSettings& p) { return p.voicing; } },
        { "bass", [] (Scene& s) { s.bass = BassOption::numChoices + 3; },
          [] (const PatternSettings& p) { return p.bass; } },
        { "mode", [] (Scene& s) { s.mode = ArpMode::numChoices + 3; },
          [] (const PatternSettings& p) { return p.mode; } },
    };

    const SongWideSettings songWide;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto scene = song.scenes()[3];
        c.setBeyond (scene);
        song.setScene (3, scene);
        const auto throughMarker = c.played (makePatternSettings (song.scenes()[3], songWide));

        song.switchScene (3);
        EXPECT_EQ (throughMarker, c.played (makePatternSettings (song.captureLiveScene(), songWide)));
        song.switchScene (0);
    }
}
