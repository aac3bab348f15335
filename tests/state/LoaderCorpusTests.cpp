/*
 * Loads each seed file as it is and then up to 40 damaged copies of it, all into one processor, so
 * every document meets the song the previous ones left behind. After each load the song is checked
 * against the model's limits, then saved, loaded into a new instance and compared. State blobs and
 * preset texts take separate paths into the song but share these checks.
 */
#include "PatchFixtures.h"

#include "presets/PresetDocument.h"
#include "presets/PresetLibrary.h"
#include "text/ShallowJson.h"
#include "text/Utf8Text.h"

#include <gtest/gtest.h>

#include <cmath>

// The fuzzers' seed corpus, and deterministic mutations of it, run through
// both loaders on every test run. Whatever a document holds, the song that
// results must keep the model's invariants and save and load again.
namespace
{
juce::File corpusFolder (const char* kind)
{
    // Two parents up from this source file is the tests folder, so the corpus is read from the
    // source tree the test was built from.
    return juce::File (__FILE__).getParentDirectory().getParentDirectory().getChildFile ("fuzz/corpus").getChildFile (kind);
}

juce::Array<juce::File> seeds (const char* kind)
{
    auto files = corpusFolder (kind).findChildFiles (juce::File::findFiles, false, "*");
    // Directory order is not fixed, and all files draw on one random sequence, so sorting is what
    // gives a file the same mutations on every run.
    files.sort();
    return files;
}

// Byte-level damage: flips, cuts, duplicated stretches and hostile tokens.
juce::MemoryBlock mutate (const juce::MemoryBlock& seed, juce::Random& random)
{
    static const char* const tokens[] = { "-2147483648", "nan", "1e999", "\"", "<", "/>", ",", "99999999999",
                                          "-1", "{", "[", "]", "}", "null", "Action", "&#0;" };

    auto bytes = seed;
    const auto edits = 1 + random.nextInt (8);

    // A cut at position 0 empties the block, and there is then no position left to pick, so the
    // remaining edits are dropped.
    for (int e = 0; e < edits && bytes.getSize() > 0; ++e)
    {
        const auto at = (size_t) random.nextInt ((int) bytes.getSize());

        switch (random.nextInt (4))
        {
            case 0:
                bytes[at] = (char) random.nextInt (256);
                break;

            case 1:
                bytes.setSize (at, false);
                break;

            // Doubles up to 64 bytes starting at the chosen position, fewer near the end: in a
            // block of 100 bytes with position 90, the last 10 bytes appear twice in a row.
            case 2:
            {
                // Copied first: inserting may move the block's own storage.
                const auto length = (size_t) juce::jmin (64, (int) (bytes.getSize() - at));
                const juce::MemoryBlock slice (static_cast<const char*> (bytes.getData()) + at, length);
                bytes.insert (slice.getData(), slice.getSize(), at);
                break;
            }

            default:
            {
                const auto* token = tokens[random.nextInt ((int) std::size (tokens))];
                // The token goes in without its closing zero, which would otherwise end the text
                // early.
                bytes.insert (token, strlen (token), at);
                break;
            }
        }
    }

    return bytes;
}

// Holds the limits a song must keep whatever was loaded. Only used markers are checked beyond the
// first one, which must be in use and sit at step 0.
void expectSoundModel (const SongModel& song)
{
    EXPECT_TRUE (juce::isPositiveAndBelow (song.currentSceneIndex(), sceneCount));
    EXPECT_TRUE (song.markers()[0].used);
    EXPECT_EQ (song.markers()[0].stepPos, 0);

    for (const auto& marker : song.markers())
    {
        if (! marker.used)
            continue;

        EXPECT_TRUE (juce::isPositiveAndNotGreaterThan (marker.stepPos, maxMarkerStep));
        // Stops here when there are no actions, since the front element is read below.
        ASSERT_FALSE (marker.actions.empty());
        EXPECT_LE ((int) marker.actions.size(), maxMarkerActions);
        EXPECT_EQ (marker.actions.front().action, ActionKind::scene);

        for (const auto& action : marker.actions)
        {
            EXPECT_TRUE (juce::isPositiveAndBelow (action.action, 4));
            // The selected-scene value is one of the permitted targets, so the upper limit is
            // inclusive here, unlike the limits around it.
            EXPECT_TRUE (juce::isPositiveAndNotGreaterThan (action.sceneTarget, MarkerAction::selectedScene));
            EXPECT_TRUE (juce::isPositiveAndBelow (action.paramKind, ParamKind::count));
        }
    }

    // Grid cells are not checked, because the state reader takes them without limits: ReadingRules
    // in the state tests expects 99 and -5 to survive.
    auto expectRows = [] (const Scene& scene)
    {
        for (const auto& lane : scene.ccLanes)
            for (auto v : lane)
                EXPECT_TRUE (v >= -1 && v <= 127);

        for (const auto& row : scene.ties)
            for (auto v : row)
                EXPECT_TRUE (v == 0 || v == 1);

        EXPECT_TRUE (std::isfinite (scene.gate));
        EXPECT_TRUE (std::isfinite (scene.freeHz));
        // 13 is the highest synced rate; the free rate lies above it and must not be remembered as
        // a synced one.
        EXPECT_TRUE (juce::isPositiveAndNotGreaterThan (scene.syncedRate, 13));
    };

    for (const auto& scene : song.scenes())
        expectRows (scene);

    // The live layer is held apart from the scene slots, so it needs its own check.
    expectRows (song.captureLiveScene());

    for (auto* parameter : song.parameters().processor.getParameters())
        EXPECT_TRUE (std::isfinite (parameter->getValue()));
}

// Whether a second instance holds the same song. Both formats store the
// song-wide free rate in every scene. An undefined custom scale is left out:
// the processor seeds it when "Custom" is selected while it is undefined,
// which a load into an instance with another scale does.
void expectSameSong (const SongModel& actual, const SongModel& expected)
{
    // The current slot is refreshed from the live layer by every save.
    const auto slotOf = [] (const SongModel& song, int i) {
        return i == song.currentSceneIndex() ? song.captureLiveScene() : song.scenes()[(size_t) i];
    };

    for (int i = 0; i < sceneCount; ++i)
    {
        auto scene = slotOf (expected, i);
        scene.freeHz = expected.plainValue (ParamIds::arpFreeHz);
        EXPECT_TRUE (scenesMatch (slotOf (actual, i), scene)) << "scene " << i;
    }

    EXPECT_EQ (actual.markers(), expected.markers());
    EXPECT_EQ (actual.liveCells(), expected.liveCells());
    EXPECT_EQ (actual.liveLanes(), expected.liveLanes());
    EXPECT_EQ (actual.liveTies(), expected.liveTies());
    EXPECT_EQ (actual.currentSceneIndex(), expected.currentSceneIndex());

    if (expected.customScale() != 0)
        EXPECT_EQ (actual.customScale(), expected.customScale());

    // The comparison is exact, so a saved number must carry enough digits to come back as the same
    // float.
    for (auto* id : ParamIds::globalList)
        EXPECT_EQ (actual.plainValue (id), expected.plainValue (id)) << id;

    for (auto* id : ParamIds::sceneList)
        EXPECT_EQ (actual.plainValue (id), expected.plainValue (id)) << id;
}

class LoaderCorpusTest : public ::testing::Test
{
protected:
    // Declared first so that JUCE is running before the processor is built and until after it is
    // destroyed.
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;

    // Feeds the bytes in twice: as they are, and behind a valid header, so that damage to the
    // header does not keep the text from being read. The results of both reads are ignored, since
    // refusing a document is a fair outcome; what counts is the song afterwards.
    void loadStateAndCheck (const juce::MemoryBlock& bytes)
    {
        PluginState::read (processor.getEditorContext().song, bytes.getData(), (int) bytes.getSize());

        juce::MemoryBlock wrapped;
        juce::MemoryOutputStream out (wrapped, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) bytes.getSize());
        out << bytes;
        out.writeByte (0);
        // Flushing trims the block to the bytes written; without it the size passed on could
        // include spare room.
        out.flush();
        PluginState::read (processor.getEditorContext().song, wrapped.getData(), (int) wrapped.getSize());

        expectSoundModel (processor.getEditorContext().song);

        PondwalkerAudioProcessor other;
        ASSERT_TRUE (loadState (other.getEditorContext().song, saveState (processor.getEditorContext().song)));
        expectSameSong (other.getEditorContext().song, processor.getEditorContext().song);
    }

    // Applies the text both as a single preset and as a list of presets. A text that fails to
    // parse leaves a void value, and applying that must leave a sound song too.
    void applyPresetAndCheck (const juce::MemoryBlock& bytes)
    {
        const auto text = Utf8Text::decode (bytes.getData(), bytes.getSize());
        juce::var parsed;
        ShallowJson::parse (text, parsed);
        PresetDocument::applyPreset (processor.getEditorContext().song, parsed);

        bool wellFormed = false;

        for (const auto& entry : PresetLibrary::parseDocument (text, false, wellFormed))
            PresetDocument::applyPreset (processor.getEditorContext().song, entry.data);

        expectSoundModel (processor.getEditorContext().song);

        PondwalkerAudioProcessor other;
        const auto captured = PresetDocument::capturePreset (processor.getEditorContext().song);
        // The captured preset goes through JSON text instead of being handed over directly, so
        // number formatting, with up to 15 decimal places, is part of the comparison.
        PresetDocument::applyPreset (other.getEditorContext().song, juce::JSON::parse (juce::JSON::toString (captured, false, 15)));
        expectSameSong (other.getEditorContext().song, processor.getEditorContext().song);
    }
};

TEST_F (LoaderCorpusTest, StateSeedsAndTheirMutations)
{
    const auto files = seeds ("state");
    // Without this check an empty or misplaced corpus folder would pass with nothing tested.
    ASSERT_FALSE (files.isEmpty()) << corpusFolder ("state").getFullPathName();
    // A fixed start value repeats the same damage on every run. Adding a seed file shifts the
    // mutations of the files sorted after it.
    juce::Random random (20240611);

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        juce::MemoryBlock seed;
        ASSERT_TRUE (file.loadFileAsData (seed));
        loadStateAndCheck (seed);

        // Once a check has failed no more mutations run, for this file or later ones, so the first
        // failure is not buried.
        for (int i = 0; i < 40 && ! HasFailure(); ++i)
            loadStateAndCheck (mutate (seed, random));
    }
}

TEST_F (LoaderCorpusTest, PresetSeedsAndTheirMutations)
{
    const auto files = seeds ("preset");
    ASSERT_FALSE (files.isEmpty()) << corpusFolder ("preset").getFullPathName();
    juce::Random random (20240612);

    for (const auto& file : files)
    {
        SCOPED_TRACE (file.getFileName().toStdString());
        juce::MemoryBlock seed;
        ASSERT_TRUE (file.loadFileAsData (seed));
        applyPresetAndCheck (seed);

        for (int i = 0; i < 40 && ! HasFailure(); ++i)
            applyPresetAndCheck (mutate (seed, random));
    }
}
} // namespace
