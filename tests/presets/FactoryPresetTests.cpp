/*
 * Checks the factory presets built into the binary on three levels: the raw JSON document, the
 * song model a preset loads into, and the notes that song renders. The fixture owns one processor
 * and a library bound to its song, so each load overwrites that song and the assertions read it
 * back before the next one. The document test bypasses the library. The later tests rely on the
 * two ids it confirms, and take the prefix "ARR - " in a name to mean that the arranger must be
 * on.
 */
#include "PatchFixtures.h"

#include "engine/PatternRenderer.h"
#include "engine/RenderInput.h"
#include "model/Arrangement.h"
#include "presets/PresetLibrary.h"

#include "PondwalkerBinaryData.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// In document order: the first test compares entry i of the document with entry i here, so moving
// or adding a preset means editing both.
const juce::StringArray factoryNames {
    "Default", "Empty", "ARR - Assembly", "ARR - Mountain", "ARR - Marquee", "ARR - Vaporize", "ARR - Westwards",
    "ARR - Paddle", "ARR - Linguist", "ARR - Heron", "ARR - Price", "ARR - Fireflies", "ARR - Vestibule",
    "ARR - Tensions", "ARR - Fortuna", "ARR - Meadows", "ARR - Eighty-three", "ARR - Italic", "ARR - Actress",
    "ARR - Beach Day", "ARR - Enclave", "ARR - Gathering", "ARR - Mirror", "SCENE - Crocodile", "SCENE - Contest",
    "SCENE - Freckles", "SCENE - Housey", "SCENE - Menace", "SCENE - Olive", "SCENE - Robot", "SCENE - Mirage",
    "SCENE - Wellington", "SCENE - Tadpole", "SCENE - Horses", "SCENE - Tide", "SCENE - Calling", "SCENE - Populi",
    "SCENE - Object", "SCENE - Primrose", "SCENE - Falling"
};

class FactoryPresetTest : public ::testing::Test
{
protected:
    ~FactoryPresetTest() override { folder.deleteRecursively(); }

    // Comes first among the members so that JUCE is running before the processor is built and
    // stays up until it has been destroyed.
    juce::ScopedJuceInitialiser_GUI juceInit;
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getNonexistentChildFile ("pondwalker-factory", "", false);
    PondwalkerAudioProcessor processor;
    // Takes the processor's song, so it must be declared after the processor. The folder does not
    // exist yet, which leaves the library without user presets and makes entries() the factory
    // list alone.
    PresetLibrary library { processor.getEditorContext().song, folder.getChildFile ("UserPresets.json") };

    static juce::var factoryDocument()
    {
        return juce::JSON::parse (juce::String::fromUTF8 (PondwalkerBinaryData::FactoryPresets_json,
                                                          PondwalkerBinaryData::FactoryPresets_jsonSize));
    }
};

TEST_F (FactoryPresetTest, TheDocumentHoldsTheFortyPresetsInTheirStoredForm)
{
    const auto presets = factoryDocument()["presets"];
    ASSERT_EQ (presets.size(), 40);

    // The sixteen parameters a stored preset may carry. Ties, the second lane number and the free
    // rate are not among them, so their values after a load come from the reading rules; the next
    // test expects 0, -2 and 2 for them.
    const juce::StringArray storedParams { "root", "scale", "velocitymode", "globaltranspose", "synthcutoff",
                                           "synthcharacter", "synthenvamt", "synthampdecay", "synthspace",
                                           "arplength", "arpchordrowtype", "arpgridlength", "arpcomplex",
                                           "arpswing", "arpcclanenumber", "arparrangerenabled" };
    std::set<juce::String> ids;

    for (int i = 0; i < presets.size(); ++i)
    {
        const auto preset = presets[i];
        SCOPED_TRACE (preset["name"].toString().toStdString());

        EXPECT_EQ (preset["name"].toString(), factoryNames[i]);
        EXPECT_EQ (preset["description"].toString(), juce::String());
        EXPECT_EQ ((int) preset["version"], 1);
        // insert() reports false for an id already in the set, so a duplicate fails at the second
        // preset that uses it.
        EXPECT_TRUE (ids.insert (preset["id"].toString()).second);

        auto* params = preset["params"].getDynamicObject();
        ASSERT_NE (params, nullptr);
        EXPECT_GE (params->getProperties().size(), 15);

        for (const auto& property : params->getProperties())
            EXPECT_TRUE (storedParams.contains (property.name.toString())) << property.name.toString();

        ASSERT_EQ (preset["scenes"].size(), 16);

        // getArray() can be dereferenced because the size check above has already stopped on
        // anything but an array of sixteen. A new capture writes these four keys, but the stored
        // form leaves them out, so loading has to supply their values.
        for (const auto& scene : *preset["scenes"].getArray())
            for (auto key : { "syncedRate", "cc_lane_1", "ties_r0", "ties_r4" })
                EXPECT_FALSE (scene.hasProperty (key)) << key;

        EXPECT_GE (preset["markers"].size(), 1);
        EXPECT_LE (preset["markers"].size(), 9);
    }

    EXPECT_EQ (presets[0]["id"].toString(), "0ea384eb");
    EXPECT_EQ (presets[1]["id"].toString(), "e3583ce4");
}

TEST_F (FactoryPresetTest, DefaultAndEmptyHoldWhatANewInstanceRelyOn)
{
    ASSERT_EQ (library.factoryCount(), 40);

    for (const auto& entry : library.entries())
        EXPECT_TRUE (entry.isFactory);

    ASSERT_TRUE (library.loadById ("0ea384eb"));
    auto& song = processor.getEditorContext().song;

    const std::vector<std::pair<const char*, float>> defaults {
        { ParamIds::root, 1.0f }, { ParamIds::scale, 1.0f }, { ParamIds::velocityMode, 0.0f },
        { ParamIds::globalTranspose, 2.0f }, { ParamIds::synthCutoff, 920.0f }, { ParamIds::synthCharacter, 0.5f },
        { ParamIds::synthEnvAmt, 0.4f }, { ParamIds::synthAmpDecay, 0.15f }, { ParamIds::synthSpace, 0.4f },
        { ParamIds::arpLength, 3.0f }, { ParamIds::arpChordRowType, 0.0f }, { ParamIds::arpGridLength, 15.0f },
        { ParamIds::arpComplex, 0.0f }, { ParamIds::arpSwing, 0.0f }, { ParamIds::arpCcLaneNumber, -2.0f },
        { ParamIds::arpArrangerEnabled, 0.0f }, { ParamIds::arpTies, 0.0f }, { ParamIds::arpCcLane2Number, -2.0f },
        { ParamIds::arpFreeHz, 2.0f },
    };

    for (const auto& [id, value] : defaults)
        EXPECT_NEAR (song.plainValue (id), value, 1.0e-3f) << id;

    Scene expected;
    expected.chordRowType = 0;

    for (const auto& scene : song.scenes())
        EXPECT_TRUE (scenesMatch (scene, expected));

    EXPECT_TRUE (scenesMatch (song.captureLiveScene(), expected));
    EXPECT_EQ (song.customScale(), 0);
    EXPECT_EQ (Arrangement::countMarkers (song.markers()), 1);
    EXPECT_EQ (song.markers()[0].actions, (std::vector<MarkerAction> { MarkerAction { 0, 0, false, 0, 4, 0, 0 } }));

    ASSERT_TRUE (library.loadById ("e3583ce4"));
    EXPECT_NEAR (song.plainValue (ParamIds::synthCharacter), 0.3f, 1.0e-3f);
    EXPECT_NEAR (song.plainValue (ParamIds::synthSpace), 0.3f, 1.0e-3f);

    for (const auto& scene : song.scenes())
        EXPECT_EQ (scene.cells, GridCells {});
}

TEST_F (FactoryPresetTest, EveryPresetLoadsIntoAPlayablePatch)
{
    for (int index = 0; index < library.factoryCount(); ++index)
    {
        const auto& name = library.entries()[(size_t) index].name;
        SCOPED_TRACE (name.toStdString());
        ASSERT_TRUE (library.loadByIndex (index));
        const auto& song = processor.getEditorContext().song;

        const auto complexGrid = song.boolValue (ParamIds::arpComplex);
        std::set<int> targets;

        for (const auto& scene : song.scenes())
        {
            // isPositiveAndBelow accepts 0 up to but not including the limit: chord types 0 to 9,
            // modes 0 to 15, rates 0 to 14 and chord row types 0 to 8.
            EXPECT_TRUE (juce::isPositiveAndBelow (scene.chordType, 10));
            EXPECT_TRUE (juce::isPositiveAndBelow (scene.mode, 16));
            EXPECT_TRUE (juce::isPositiveAndBelow (scene.rate, 15));
            EXPECT_TRUE (juce::isPositiveAndBelow (scene.chordRowType, 9));
            EXPECT_GE (scene.octaves, 1);
            EXPECT_GE (scene.gate, 0.05f);
            EXPECT_TRUE (scene.arpEnabled);

            for (int column = 0; column < gridColumns; ++column)
            {
                int lit = 0;

                for (int row = 0; row < gridRows; ++row)
                {
                    const auto v = scene.cells[(size_t) row][(size_t) column];
                    EXPECT_TRUE (row < 3 ? juce::isPositiveAndNotGreaterThan (v, 8) : (v == 0 || v == 1));
                    // Counts the non-zero cells from row 2 down. With arpComplex off a column may
                    // have one at most: row 2 holding 5 and row 4 holding 1 gives 2 and fails.
                    // Rows 0 and 1 must then be zero as well.
                    lit += (row >= 2 && v != 0) ? 1 : 0;

                    if (! complexGrid && row < 2)
                    {
                        EXPECT_EQ (v, 0);
                    }
                }

                if (! complexGrid)
                {
                    EXPECT_LE (lit, 1) << "column " << column;
                }
            }
        }

        const auto arranged = name.startsWith ("ARR - ");
        EXPECT_EQ (song.boolValue (ParamIds::arpArrangerEnabled), arranged);

        if (arranged)
        {
            // arpLength counts from zero in blocks of sixteen steps: a value of 3 gives (3 + 1) *
            // 16 = 64 steps, so a marker at step 63 passes and one at 64 fails.
            const auto lengthSteps = (song.intValue (ParamIds::arpLength) + 1) * 16;
            const auto count = Arrangement::countMarkers (song.markers());
            EXPECT_GE (count, 2);
            EXPECT_LE (count, 9);

            for (const auto& marker : song.markers())
            {
                if (! marker.used)
                    continue;

                EXPECT_LT (marker.stepPos, lengthSteps);
                // The first action alone supplies the marker's scene here, and front() needs a
                // used marker to have at least one action.
                targets.insert (marker.actions.front().sceneTarget);
            }

            EXPECT_GE (targets.size(), 2u);

            for (auto a : targets)
                for (auto b : targets)
                {
                    // Picks each pair of distinct targets once and keeps a scene from being
                    // compared with itself: targets 0, 2 and 5 give (0, 2), (0, 5) and (2, 5).
                    if (a < b)
                    {
                        EXPECT_NE (song.scenes()[(size_t) a], song.scenes()[(size_t) b]);
                    }
                }
        }
    }
}

TEST_F (FactoryPresetTest, EveryPresetButEmptyPlaysItsOwnPatternFromACMajorTriad)
{
    HeldNotesSnapshot held;
    held.notes = PitchList { 60, 64, 67 };
    held.velocities.fill (0);

    for (size_t i = 0; i < 3; ++i)
        held.velocities[i] = 100;

    // Keyed by the full list of start, length, pitch and velocity, so two presets collide only
    // when their notes are equal in order and value.
    std::map<std::vector<std::tuple<double, double, int, int>>, juce::String> patterns;

    for (int index = 0; index < library.factoryCount(); ++index)
    {
        const auto& name = library.entries()[(size_t) index].name;
        SCOPED_TRACE (name.toStdString());
        ASSERT_TRUE (library.loadByIndex (index));

        PatternPreview preview;
        renderPreview (preview, makeRenderInput (processor.getEditorContext().song, held, false, false));

        if (name == "Empty")
        {
            EXPECT_TRUE (preview.notes.empty());
            continue;
        }

        ASSERT_FALSE (preview.notes.empty());
        std::vector<std::tuple<double, double, int, int>> notes;

        for (const auto& note : preview.notes)
            notes.emplace_back (note.start, note.length, note.pitch, note.velocity);

        // emplace leaves an existing entry alone, so on a collision the iterator points at the
        // earlier preset and the failure message can name it.
        const auto [existing, inserted] = patterns.emplace (notes, name);
        EXPECT_TRUE (inserted) << "renders the same notes as " << existing->second;
    }
}
} // namespace
