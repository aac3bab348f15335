#include "RenderTestSupport.h"

#include "engine/PatternPublisher.h"
#include "engine/RenderInput.h"
#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// A processor supplies a song over the real parameter tree; every test sets
// the parameters it depends on.
class RenderInputTest : public ::testing::Test
{
protected:
    RenderInputTest()
    {
        using namespace ParamIds;
        song.setPlainValue (root, 1.0f);
        song.setPlainValue (scale, 0.0f);
        song.setPlainValue (arpArrangerEnabled, 0.0f);
        song.setPlainValue (globalTranspose, 2.0f);
        song.setPlainValue (velocityMode, 0.0f);
        song.setPlainValue (arpCcLaneNumber, -2.0f);
        song.setPlainValue (arpCcLane2Number, -2.0f);
        song.setPlainValue (arpGridLength, 15.0f);
        song.setPlainValue (arpLength, 3.0f);
        song.setPlainValue (arpTies, 0.0f);
        song.setPlainValue (arpRate, 3.0f);
        song.setPlainValue (arpChordType, 4.0f);
        song.editLive ([&] (LiveLayer& live) {
            live.cells = defaultCells();
            live.lanes = emptyLanes();
            live.ties = {};
        });
        song.setPlayingSceneOverride (-1);
    }

    void press (std::initializer_list<int> notes, int velocity = 100)
    {
        juce::MidiBuffer midi;

        for (auto n : notes)
            midi.addEvent (juce::MidiMessage::noteOn (1, n, (juce::uint8) velocity), 0);

        held.processMidi (midi);
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    SongModel& song = processor.getEditorContext().song;
    HeldNotes held;
};
} // namespace

TEST_F (RenderInputTest, CapturesTheSongAndTheParameters)
{
    using namespace ParamIds;
    song.setPlainValue (root, 0.0f); // "Off"
    song.setPlainValue (scale, 15.0f);
    song.setCustomScale (0x095);
    song.setPlainValue (globalTranspose, 0.0f);
    song.setPlainValue (velocityMode, 1.0f);
    song.setPlainValue (arpCcLaneNumber, -1.0f);
    song.setPlainValue (arpCcLane2Number, 74.0f);
    song.setPlainValue (arpGridLength, 2.0f);
    song.setPlainValue (arpLength, 7.0f);
    song.setPlainValue (arpTies, 1.0f);
    song.setPlainValue (arpArrangerEnabled, 1.0f);
    song.setPlainValue (arpRate, 6.0f);
    song.editLive ([&] (LiveLayer& live) {
        live.cells[GridRow::chord][0] = 1;
        live.lanes[1][3] = 99;
        live.ties[GridRow::step][5] = 1;
    });
    song.editScene (4, [&] (Scene& scene) { scene.rate = 9; });
    song.editMarkers ([&] (Markers& markers) {
        markers[3].used = true;
        markers[3].stepPos = 40;
    });
    song.setPlayingSceneOverride (6);
    press ({ 64, 60 }, 90);

    const auto input = makeRenderInput (song, held.copySnapshot(), false, false);

    EXPECT_EQ (input.rootPitchClass, -1);
    EXPECT_EQ (input.scaleIndex, 15);
    EXPECT_EQ (input.customScale, 0x095);
    EXPECT_EQ (input.globalTranspose, 24);
    EXPECT_TRUE (input.fixedVelocity);
    EXPECT_EQ (input.laneTargets, (std::array<int, 2> { -1, 74 }));
    EXPECT_EQ (input.songWide.gridLength, 3);
    EXPECT_EQ (input.songWide.lengthBars, 8);
    EXPECT_TRUE (input.songWide.tiesEnabled);
    EXPECT_TRUE (input.arrangerEnabled);
    EXPECT_EQ (input.forcedScene, 6);

    EXPECT_EQ (input.liveSettings.rate, 6);
    EXPECT_EQ (input.liveSettings.gridLength, 3);
    EXPECT_EQ (input.liveSettings.columnVoices[0][0], VoiceCode::chord);
    EXPECT_EQ (input.liveSettings.columnVoices[0][1], VoiceCode::step);
    EXPECT_EQ (input.liveSettings.ties[GridRow::step][5], 1);
    EXPECT_EQ (input.liveLanes[1][3], 99);
    EXPECT_EQ (input.scenes[4].rate, 9);
    EXPECT_EQ (input.markers[3].stepPos, 40);

    EXPECT_EQ (input.notes, (PitchList { 60, 64 }));
    EXPECT_EQ (input.velocities[0], 90);
    EXPECT_EQ (input.heldNotesRevision, held.getRevision());
}

TEST_F (RenderInputTest, EmptyNotesBecomeTheRootWhenThePluginPlaysByItself)
{
    song.setPlainValue (ParamIds::root, 3.0f); // "D"

    struct Case { bool playsByItself; bool forceRoot; PitchList expected; };

    for (const auto& c : { Case { false, false, {} }, Case { true, false, { 62 } }, Case { false, true, { 62 } } })
    {
        const auto input = makeRenderInput (song, held.copySnapshot(), c.playsByItself, c.forceRoot);
        EXPECT_EQ (input.notes, c.expected);

        if (! c.expected.isEmpty())
        {
            EXPECT_EQ (input.defaultVelocity(), 100);
        }
    }

    song.setPlainValue (ParamIds::root, 0.0f);
    EXPECT_EQ (makeRenderInput (song, held.copySnapshot(), true, false).notes, (PitchList { 60 }));

    press ({ 67 });
    EXPECT_EQ (makeRenderInput (song, held.copySnapshot(), true, true).notes, (PitchList { 67 }));
}

TEST_F (RenderInputTest, RefreshRendersOnlyWhenSomethingChanged)
{
    PatternPublisher publisher;
    publisher.fixedRootWanted = false;
    const auto& set = publisher.followPitch;

    EXPECT_TRUE (publisher.refresh (song, held, false)); // a new song starts dirty
    EXPECT_EQ (set.getGeneration(), 1);
    EXPECT_FALSE (song.isPreviewDirty());
    EXPECT_TRUE (publisher.refresh (song, held, false)); // up to date: nothing rendered
    EXPECT_EQ (set.getGeneration(), 1);
    ASSERT_NE (publisher.acquireForView (true), nullptr);
    EXPECT_TRUE (publisher.acquireForView (true)->notes.empty());
    EXPECT_EQ (publisher.acquireForView (false), nullptr);

    press ({ 64 });
    EXPECT_TRUE (publisher.refresh (song, held, false));
    EXPECT_EQ (set.getGeneration(), 2);
    EXPECT_EQ (publisher.acquireForView (true)->notes.front().pitch, 64);
    EXPECT_EQ (publisher.acquireForView (true)->heldNotesRevision, held.getRevision());

    song.markPreviewDirty();
    EXPECT_TRUE (publisher.refresh (song, held, false));
    EXPECT_EQ (set.getGeneration(), 3);
    EXPECT_EQ (publisher.acquireForView (true)->generation, 3);
}

TEST_F (RenderInputTest, SecondRenderingThreadGivesUpInsteadOfWaiting)
{
    PatternPublisher publisher;
    std::atomic<bool> keepRendering { true };

    // An offline block renders in a loop while the message thread refreshes;
    // under ThreadSanitizer any overlap of two renders shows as a race.
    std::thread offline ([&]
    {
        while (keepRendering.load())
            publisher.renderFollowPitch (song, held.copySnapshot(), false, true);
    });

    for (int i = 0; i < 200; ++i)
    {
        song.markPreviewDirty();

        if (! publisher.refresh (song, held, false))
        {
            EXPECT_TRUE (song.isPreviewDirty()); // left for the next refresh
        }
    }

    keepRendering = false;
    offline.join();
    EXPECT_GT (publisher.followPitch.getGeneration(), 0);
}

TEST_F (RenderInputTest, FixedRootSetRendersTheRootNoteWhileWanted)
{
    PatternPublisher publisher;
    song.setPlainValue (ParamIds::root, 5.0f); // "E"
    press ({ 67 }, 50);

    ASSERT_TRUE (publisher.refresh (song, held, false));
    const auto* followPitch = publisher.acquireForView (true);
    const auto* fixedRoot = publisher.acquireForView (false);
    ASSERT_NE (fixedRoot, nullptr);
    EXPECT_EQ (followPitch->notes.front().pitch, 67);
    EXPECT_EQ (fixedRoot->notes.front().pitch, 64);
    EXPECT_EQ (fixedRoot->notes.front().velocity, 50); // the velocity of the held notes

    publisher.fixedRootWanted = false;
    song.markPreviewDirty();
    ASSERT_TRUE (publisher.refresh (song, held, false));
    EXPECT_EQ (publisher.fixedRoot.getGeneration(), 1);
    EXPECT_EQ (publisher.followPitch.getGeneration(), 2);
}

TEST_F (RenderInputTest, RenderFollowPitchForcesTheRoot)
{
    PatternPublisher publisher;
    ASSERT_TRUE (publisher.renderFollowPitch (song, held.copySnapshot(), false, true));
    ASSERT_NE (publisher.acquireForView (true), nullptr);
    EXPECT_EQ (publisher.acquireForView (true)->notes.front().pitch, 60);
    EXPECT_TRUE (song.isPreviewDirty()); // the timer still renders the edit state
}
