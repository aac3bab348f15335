#include "PatchFixtures.h"

#include "model/Arrangement.h"
#include "text/NumberText.h"
#include "presets/PresetDocument.h"

#include <gtest/gtest.h>

namespace
{
class PresetDocumentTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor source, target;
};

TEST_F (PresetDocumentTest, CaptureThenApplyReproducesThePatch)
{
    setUpVariedPatch (source.getEditorContext().song, 5);
    const auto text = juce::JSON::toString (PresetDocument::capturePreset (source.getEditorContext().song), false, 15);

    target.getEditorContext().song.switchScene (9);
    target.getEditorContext().song.setPlayingSceneOverride (3);
    PresetDocument::applyPreset (target.getEditorContext().song, juce::JSON::parse (text));

    const auto freeHz = source.getEditorContext().song.plainValue (ParamIds::arpFreeHz);
    auto expected = source.getEditorContext().song.scenes();
    expected[5] = source.getEditorContext().song.captureLiveScene();

    for (int i = 0; i < sceneCount; ++i)
    {
        expected[(size_t) i].freeHz = freeHz;
        EXPECT_TRUE (scenesMatch (target.getEditorContext().song.scenes()[(size_t) i], expected[(size_t) i])) << "scene " << i;
    }

    EXPECT_EQ (target.getEditorContext().song.currentSceneIndex(), 0);
    EXPECT_TRUE (scenesMatch (target.getEditorContext().song.captureLiveScene(), target.getEditorContext().song.scenes()[0]));
    EXPECT_EQ (target.getEditorContext().song.markers(), source.getEditorContext().song.markers());
    EXPECT_EQ (target.getEditorContext().song.customScale(), source.getEditorContext().song.customScale());
    EXPECT_EQ (target.getEditorContext().song.playingSceneOverride(), -1);

    for (auto* id : ParamIds::globalList)
        EXPECT_FLOAT_EQ (target.getEditorContext().song.plainValue (id), source.getEditorContext().song.plainValue (id)) << id;
}

TEST_F (PresetDocumentTest, CapturedObjectLayout)
{
    setUpVariedPatch (source.getEditorContext().song, 0);
    source.getEditorContext().song.setPlainValue (ParamIds::synthCutoff, 920.0f);
    source.getEditorContext().song.setPlainValue (ParamIds::arpFreeHz, 2.0f);
    auto preset = PresetDocument::capturePreset (source.getEditorContext().song);

    EXPECT_EQ (propertyNames (preset), juce::StringArray ({ "version", "params", "customScale", "scenes", "markers" }));
    EXPECT_EQ ((int) preset["version"], 1);

    juce::StringArray globals;

    for (auto* id : ParamIds::globalList)
        globals.add (id);

    const auto params = preset["params"];
    EXPECT_EQ (propertyNames (params), globals);
    EXPECT_TRUE (params["arpcomplex"].isBool());
    EXPECT_TRUE (params["arpties"].isBool());
    EXPECT_TRUE (params["root"].isInt());
    EXPECT_EQ ((int) params["root"], 4);
    EXPECT_EQ ((int) params["arpcclane2number"], 74);
    EXPECT_TRUE (params["synthcutoff"].isDouble());

    ASSERT_EQ (preset["scenes"].size(), 16);
    EXPECT_EQ (propertyNames (preset["scenes"][3]),
               juce::StringArray ({ "inputEnabled", "bass", "chordType", "voicing", "octave", "arpEnabled", "mode",
                                    "chordRowType", "rate", "syncedRate", "freeHz", "octaves", "gate", "cells_r0",
                                    "cells_r1", "cells_r2", "cells_r3", "cells_r4", "cells_r5", "cc_lane_0",
                                    "cc_lane_1", "ties_r0", "ties_r1", "ties_r2", "ties_r3", "ties_r4", "ties_r5" }));

    ASSERT_EQ (preset["markers"].size(), 3);
    EXPECT_EQ (propertyNames (preset["markers"][1]), juce::StringArray ({ "slot", "stepPos", "actions" }));
    EXPECT_EQ (propertyNames (preset["markers"][1]["actions"][0]),
               juce::StringArray ({ "action", "sceneTarget", "sceneContinue", "paramKind", "paramValue",
                                    "transposeAmount", "transposeUnit" }));

    const auto text = juce::JSON::toString (preset, false, 15);
    EXPECT_TRUE (text.contains ("\"synthcutoff\": 920.0"));
    EXPECT_TRUE (text.contains ("\"freeHz\": 2.0"));
    EXPECT_TRUE (text.contains ("\"cells_r4\": \"" + NumberText::formatRow (source.getEditorContext().song.liveCells()[4]) + "\""));

    source.getEditorContext().song.setCustomScale (0);
    EXPECT_FALSE (PresetDocument::capturePreset (source.getEditorContext().song).hasProperty ("customScale"));
}

//==============================================================================
struct PresetCase
{
    const char* name;
    const char* json;
    std::function<void (const SongModel&)> check;
};

TEST_F (PresetDocumentTest, ReadingRules)
{
    const std::vector<PresetCase> cases {
        { "older presets: ties off, second lane off, free rate from slot 0",
          R"({"params": {"root": 3}, "scenes": [{"freeHz": 7.25}]})",
          [] (const SongModel& s)
          {
              EXPECT_FALSE (s.boolValue (ParamIds::arpTies));
              EXPECT_EQ (s.intValue (ParamIds::arpCcLane2Number), -2);
              EXPECT_NEAR (s.plainValue (ParamIds::arpFreeHz), 7.25f, 1.0e-4f);
              EXPECT_EQ (s.intValue (ParamIds::root), 3);
          } },
        { "theme, latch, autoplay, spice and scene index stay out",
          R"({"params": {"theme": "1", "latch": true, "autoplay": true, "arpspice": 0.9, "arpsceneindex": 7}})",
          [] (const SongModel& s)
          {
              EXPECT_EQ (s.intValue (ParamIds::theme), 0);
              EXPECT_FALSE (s.boolValue (ParamIds::latch));
              EXPECT_FALSE (s.boolValue (ParamIds::autoplay));
              EXPECT_NEAR (s.plainValue (ParamIds::arpSpice), 0.2f, 1.0e-6f);
              EXPECT_EQ (s.intValue (ParamIds::arpSceneIndex), 1);
          } },
        { "actions 2, 0, 3 load as 0, 1, 3",
          R"({"markers": [{"slot": 4, "stepPos": 999, "actions": [{"action": 2, "transposeAmount": 5},
              {"action": 0, "sceneTarget": 3}, {"action": 3, "transposeAmount": 2}]}]})",
          [] (const SongModel& s)
          {
              const auto& m = s.markers()[4];
              ASSERT_TRUE (m.used);
              EXPECT_EQ (m.stepPos, 255);
              ASSERT_EQ (m.actions.size(), 3u);
              EXPECT_EQ (m.actions[0].action, 0);
              EXPECT_EQ (m.actions[0].transposeAmount, 5);
              EXPECT_EQ (m.actions[1].action, 1);
              EXPECT_EQ (m.actions[2].action, 3);
              EXPECT_EQ (m.actions[2].transposeAmount, 2);
          } },
        { "unknown Param kinds are limited; missing slot is slot 0; bad slots skipped",
          R"({"markers": [{"stepPos": 30, "actions": [{"action": 0, "sceneTarget": 2}, {"action": 1, "paramKind": 13}]},
              {"slot": 11, "stepPos": 8}, "not a marker", {"slot": 6, "actions": "none"}]})",
          [] (const SongModel& s)
          {
              EXPECT_EQ (s.markers()[0].stepPos, 0);
              ASSERT_EQ (s.markers()[0].actions.size(), 2u);
              EXPECT_EQ (s.markers()[0].actions[0].sceneTarget, 2);
              EXPECT_EQ (s.markers()[0].actions[1].paramKind, 12);
              EXPECT_TRUE (s.markers()[6].used);
              EXPECT_EQ (s.markers()[6].actions, std::vector<MarkerAction> { MarkerAction {} });
              EXPECT_EQ (Arrangement::countMarkers (s.markers()), 2);
          } },
        { "\"cells_r2\": \"1,2\" and a missing Step row",
          R"({"scenes": [{}, {"cells_r2": "1,2"}]})",
          [] (const SongModel& s)
          {
              std::array<int, 16> row {};
              row[0] = 1;
              row[1] = 2;
              EXPECT_EQ (s.scenes()[1].cells[2], row);
              EXPECT_EQ (s.scenes()[1].cells[4], (std::array<int, 16> {}));
          } },
        { "customScale 0 leaves the scale undefined", R"({"customScale": 0})",
          [] (const SongModel& s) { EXPECT_EQ (s.customScale(), 0); } },
        { "missing customScale leaves the scale undefined", R"({})",
          [] (const SongModel& s) { EXPECT_EQ (s.customScale(), 0); } },
        { "customScale is normalised", R"({"customScale": 4096})",
          [] (const SongModel& s) { EXPECT_EQ (s.customScale(), 1); } },
        { "scenes without chordRowType take the preset's arpchordrowtype",
          R"({"params": {"arpchordrowtype": 3}, "scenes": [{}, {"chordRowType": 7}]})",
          [] (const SongModel& s)
          {
              EXPECT_EQ (s.scenes()[0].chordRowType, 3);
              EXPECT_EQ (s.scenes()[1].chordRowType, 7);
              EXPECT_EQ (s.scenes()[15].chordRowType, 3);
          } },
        { "or, without it, the parameter's current value", R"({"scenes": [{}]})",
          [] (const SongModel& s) { EXPECT_EQ (s.scenes()[2].chordRowType, 5); } },
        { "missing scene keys read as 0 and false; fewer scenes leave defaults",
          R"({"scenes": [{"rate": 14, "mode": 2}, {"rate": 6, "syncedRate": 20}]})",
          [] (const SongModel& s)
          {
              const auto& first = s.scenes()[0];
              EXPECT_FALSE (first.inputEnabled);
              EXPECT_FALSE (first.arpEnabled);
              EXPECT_EQ (first.octaves, 0);
              EXPECT_EQ (first.chordType, 0);
              EXPECT_EQ (first.gate, 0.0f);
              EXPECT_EQ (first.freeHz, 2.0f);
              EXPECT_EQ (first.syncedRate, 3);
              EXPECT_EQ (first.ccLanes, emptyLanes());
              EXPECT_EQ (s.scenes()[1].syncedRate, 13);
              Scene expected;
              expected.chordRowType = 5;
              EXPECT_EQ (s.scenes()[7], expected);
              EXPECT_EQ (s.currentSceneIndex(), 0);
              EXPECT_EQ (s.intValue (ParamIds::arpOctaves), 1);
              EXPECT_EQ (s.intValue (ParamIds::arpMode), 2);
          } },
        { "lanes and ties only when present; values limited",
          R"({"scenes": [{"cc_lane_1": "200,-9", "ties_r3": "0,3,-1"}]})",
          [] (const SongModel& s)
          {
              const auto& scene = s.scenes()[0];
              EXPECT_EQ (scene.ccLanes[0], emptyLanes()[0]);
              EXPECT_EQ (scene.ccLanes[1][0], 127);
              EXPECT_EQ (scene.ccLanes[1][1], -1);
              EXPECT_EQ (scene.ccLanes[1][2], 0);
              EXPECT_EQ (scene.ties[3][1], 1);
              EXPECT_EQ (scene.ties[3][2], 1);
              EXPECT_EQ (scene.ties[3][3], 0);
              EXPECT_EQ (s.liveLanes(), scene.ccLanes);
          } },
        { "values convert the way var does",
          R"({"scenes": [{"bass": "3", "arpEnabled": 1, "voicing": {"x": 1}, "octaves": true, "cells_r0": 5}]})",
          [] (const SongModel& s)
          {
              const auto& scene = s.scenes()[0];
              EXPECT_EQ (scene.bass, 3);
              EXPECT_TRUE (scene.arpEnabled);
              EXPECT_EQ (scene.voicing, 0);
              EXPECT_EQ (scene.octaves, 1);
              EXPECT_EQ (scene.cells[0][0], 5);
          } },
        { "extreme numbers stay defined",
          R"({"params": {"synthcutoff": "nan", "arpcclanenumber": 1e300, "root": -1e300},
              "scenes": [{"gate": 1e300, "octave": 1e300, "mode": "-2147483648", "freeHz": "inf"}]})",
          [] (const SongModel& s)
          {
              EXPECT_EQ (s.plainValue (ParamIds::synthCutoff), 3000.0f);
              EXPECT_EQ (s.intValue (ParamIds::arpCcLaneNumber), 127);
              EXPECT_EQ (s.intValue (ParamIds::root), 0);
              EXPECT_EQ (s.scenes()[0].gate, 0.0f);
              EXPECT_EQ (s.scenes()[0].octave, std::numeric_limits<int>::max());
              EXPECT_EQ (s.scenes()[0].mode, std::numeric_limits<int>::min());
              EXPECT_EQ (s.scenes()[0].freeHz, 2.0f);
              EXPECT_EQ (s.intValue (ParamIds::arpOctave), 2);
          } },
        { "scenes that are not an array give default scenes", R"({"scenes": {"0": {}}})",
          [] (const SongModel& s)
          {
              Scene expected;
              expected.chordRowType = 5;
              EXPECT_EQ (s.scenes()[0], expected);
              EXPECT_EQ (s.liveCells(), defaultCells());
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PondwalkerAudioProcessor fresh;
        setUpVariedPatch (fresh.getEditorContext().song, 6);
        fresh.getEditorContext().song.setPlainValue (ParamIds::arpChordRowType, 5.0f);
        fresh.getEditorContext().song.setPlainValue (ParamIds::arpCcLane2Number, 5.0f);
        fresh.getEditorContext().song.setPlainValue (ParamIds::theme, 0.0f);
        fresh.getEditorContext().song.setPlainValue (ParamIds::arpSpice, 0.2f);
        fresh.getEditorContext().song.setPlainValue (ParamIds::synthCutoff, 3000.0f);
        fresh.getEditorContext().song.setCustomScale (0x0F0);

        auto preset = juce::JSON::parse (c.json);
        ASSERT_TRUE (preset.isObject()) << c.json;
        PresetDocument::applyPreset (fresh.getEditorContext().song, preset);
        c.check (fresh.getEditorContext().song);
    }
}

TEST_F (PresetDocumentTest, ApplyingReplacesTheModelAsAWhole)
{
    target.getEditorContext().song.takePreviewDirty();
    const auto scenes = target.getEditorContext().song.sceneRevision();
    const auto markers = target.getEditorContext().song.arrangementRevision();

    PresetDocument::applyPreset (target.getEditorContext().song, juce::JSON::parse ("{}"));

    EXPECT_EQ (target.getEditorContext().song.sceneRevision(), scenes + 1);
    EXPECT_EQ (target.getEditorContext().song.arrangementRevision(), markers + 1);
    EXPECT_TRUE (target.getEditorContext().song.isPreviewDirty());
}

TEST_F (PresetDocumentTest, AnythingButAnObjectChangesNothing)
{
    setUpVariedPatch (target.getEditorContext().song, 3);
    const auto before = saveState (target.getEditorContext().song);

    for (auto text : { "[1, 2]", "\"preset\"", "42", "", "{broken" })
        PresetDocument::applyPreset (target.getEditorContext().song, juce::JSON::parse (text));

    EXPECT_EQ (saveState (target.getEditorContext().song), before);
}
} // namespace
