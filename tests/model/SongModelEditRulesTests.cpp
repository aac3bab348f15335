#include "model/Arrangement.h"
#include "model/ParameterIds.h"
#include "model/SongModel.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <functional>

namespace
{
class SongModelEditRules : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    SongModel& song = processor.getEditorContext().song;
};
} // namespace

// Whatever a view writes into the arrangement, the model leaves one that the
// state loader would read back unchanged.
TEST_F (SongModelEditRules, MarkerEditsKeepTheArrangementsRules)
{
    song.editMarkers ([] (Markers& markers) {
        markers[0].stepPos = 7;
        markers[0].used = false;

        auto& marker = markers[3];
        marker.used = true;
        marker.stepPos = 900;
        marker.actions.assign (9, MarkerAction {});
        marker.actions[0].action = ActionKind::param;
        marker.actions[1].action = ActionKind::scene;
        marker.actions[2].sceneTarget = 99;
        marker.actions[3].transposeAmount = -80;
        marker.actions[4].paramKind = 500;

        markers[5].used = true;
        markers[5].actions.clear();
    });

    const auto& markers = song.markers();
    EXPECT_TRUE (markers[0].used);
    EXPECT_EQ (markers[0].stepPos, 0);

    const auto& marker = markers[3];
    EXPECT_EQ (marker.stepPos, maxMarkerStep);
    ASSERT_EQ ((int) marker.actions.size(), maxMarkerActions);
    EXPECT_EQ (marker.actions[0].action, ActionKind::scene);
    EXPECT_EQ (marker.actions[1].action, ActionKind::param);
    EXPECT_EQ (marker.actions[2].sceneTarget, MarkerAction::selectedScene);
    EXPECT_EQ (marker.actions[3].transposeAmount, -24);
    EXPECT_EQ (marker.actions[4].paramKind, ParamKind::count - 1);

    ASSERT_EQ (markers[5].actions.size(), 1u);
    EXPECT_EQ (markers[5].actions[0].action, ActionKind::scene);
}

TEST_F (SongModelEditRules, LiveEditsKeepLaneValuesAndTiesInRange)
{
    song.editLive ([] (LiveLayer& live) {
        live.lanes[0][2] = 300;
        live.lanes[1][4] = -9;
        live.ties[GridRow::chord][5] = 7;
    });

    EXPECT_EQ (song.liveLanes()[0][2], 127);
    EXPECT_EQ (song.liveLanes()[1][4], -1);
    EXPECT_EQ (song.liveTies()[GridRow::chord][5], 1);
}

// Every view watches one revision, so no view depends on the one that edits
// to tell the others.
TEST_F (SongModelEditRules, EveryEditBumpsTheContentRevision)
{
    struct Case
    {
        const char* name;
        std::function<void (SongModel&)> edit;
    };

    const Case cases[] {
        { "editLive", [] (SongModel& s) { s.editLive ([] (LiveLayer& live) { live.cells[GridRow::step][3] = 1; }); } },
        { "editMarkers", [] (SongModel& s) { s.editMarkers ([] (Markers& m) { m[2].used = true; m[2].stepPos = 16; }); } },
        { "setLiveLayer", [] (SongModel& s) { s.setLiveLayer (LiveLayer {}); } },
        { "setMarkers", [] (SongModel& s) { s.setMarkers (defaultMarkers()); } },
        { "switchScene", [] (SongModel& s) { s.switchScene (s.currentSceneIndex() == 4 ? 5 : 4); } },
        { "setScene", [] (SongModel& s) { s.setScene (9, Scene {}); } },
        { "editScene", [] (SongModel& s) { s.editScene (8, [] (Scene& scene) { scene.gate = 0.3f; }); } },
        { "replaceScenes", [] (SongModel& s) { s.replaceScenes ({ Scene {}, Scene {} }); } },
        { "setCustomScale", [] (SongModel& s) { s.setCustomScale (s.customScale() == 0x91 ? 0x95 : 0x91); } },
        { "restoreSnapshot", [] (SongModel& s) { s.restoreSnapshot (s.makeSnapshot()); } },
    };

    for (const auto& c : cases)
    {
        const auto before = song.contentRevision();
        c.edit (song);
        EXPECT_NE (song.contentRevision(), before) << c.name;
    }
}
