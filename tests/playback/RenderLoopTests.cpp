#include "HeadlessProcessor.h"

#include "engine/Scales.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace ParamIds;

namespace
{
// 120 bpm at 48 kHz.
constexpr int sixteenth = 6000;
constexpr int loopSamples = 64 * sixteenth; // arranger on, four bars

std::vector<TimedEvent> noteOns (const std::vector<TimedEvent>& events)
{
    std::vector<TimedEvent> ons;
    std::copy_if (events.begin(), events.end(), std::back_inserter (ons), [] (const TimedEvent& t) { return t.event.isNoteOn(); });
    return ons;
}

std::vector<TimedEvent> noteOffs (const std::vector<TimedEvent>& events)
{
    std::vector<TimedEvent> offs;
    std::copy_if (events.begin(), events.end(), std::back_inserter (offs), [] (const TimedEvent& t) { return t.event.isNoteOff(); });
    return offs;
}

std::set<int> pitchesOf (const std::vector<MidiEvent>& events, bool ons)
{
    std::set<int> pitches;

    for (const auto& e : events)
        if (ons ? e.isNoteOn() : e.isNoteOff())
            pitches.insert (e.data1);

    return pitches;
}

struct RenderLoopTest : public ::testing::Test
{
    // Keys down and the pattern rendered, the transport still stopped.
    void holdWhileStopped (std::initializer_list<int> notes)
    {
        for (auto n : notes)
            host.press (n);

        host.process (512);
        host.render();
    }

    void startAt (juce::int64 position)
    {
        host.playHead.timeInSamples = position;
        host.playHead.playing = true;
    }

    HeadlessProcessor host;
};
} // namespace

TEST_F (RenderLoopTest, StoppedHostWithKeysHeldSendsNothingButRenders)
{
    for (auto n : { 60, 64, 67 })
        host.press (n);

    const auto events = host.run (48000);
    EXPECT_TRUE (events.empty());

    const auto held = host.processor.getEditorContext().playback.getHeldNotes();
    EXPECT_EQ (held.notes, (PitchList { 60, 64, 67 }));

    const auto* pattern = host.processor.getEditorContext().patterns.acquireForView (true);
    ASSERT_NE (pattern, nullptr);
    EXPECT_EQ (pattern->heldNotesRevision, held.revision);
    EXPECT_FALSE (pattern->notes.empty());
    EXPECT_EQ (host.processor.getEditorContext().playback.getPlayheadStep(), -1);
}

TEST_F (RenderLoopTest, SixteenthsComeEvery6000SamplesWithHalfGates)
{
    host.set (arpArrangerEnabled, 0.0f);
    holdWhileStopped ({ 60, 64, 67 });
    startAt (0);

    const auto events = host.run (4 * sixteenth);
    const auto ons = noteOns (events);
    const auto offs = noteOffs (events);
    ASSERT_EQ (ons.size(), 4u);
    ASSERT_EQ (offs.size(), 4u);

    for (size_t i = 0; i < ons.size(); ++i)
    {
        EXPECT_EQ (ons[i].time, (juce::int64) i * sixteenth);
        EXPECT_EQ (offs[i].time, ons[i].time + sixteenth / 2);
        EXPECT_EQ (offs[i].event.data1, ons[i].event.data1);
        EXPECT_EQ (ons[i].event.channel, 1);
    }

    // Input on: the chord is the scale's triad on the lowest key (C minor).
    EXPECT_EQ (ons[0].event.data1, 60);
    EXPECT_EQ (ons[1].event.data1, 63);
    EXPECT_EQ (ons[2].event.data1, 67);
    EXPECT_EQ (host.processor.getEditorContext().playback.getDisplayChord(), (PitchList { 60, 63, 67 }));
}

TEST_F (RenderLoopTest, TransportStartPlaysFromTheHostPositionWithoutLeftovers)
{
    host.set (arpSceneIndex, 3.0f);
    EXPECT_EQ (host.processor.getEditorContext().song.playingSceneOverride(), 2);

    holdWhileStopped ({ 60 });
    startAt (5 * sixteenth + 100);
    auto events = host.run (2 * sixteenth);

    EXPECT_EQ (host.processor.getEditorContext().song.playingSceneOverride(), -1) << "a transport start ends a forced scene";
    ASSERT_FALSE (events.empty());
    EXPECT_TRUE (events.front().event.isNoteOn()) << "nothing stale before the first note";
    EXPECT_EQ (events.front().time, sixteenth - 100) << "the next step from the host position";

    // Stop in the middle of a note: it ends at once; a new start begins clean.
    host.run (sixteenth + 1000);
    host.playHead.playing = false;
    const auto stopBlock = host.process (512);
    EXPECT_EQ (pitchesOf (stopBlock, false).size(), 1u);
    EXPECT_EQ (host.processor.getEditorContext().playback.getPlayheadStep(), -1);

    startAt (20 * sixteenth);
    events = host.run (sixteenth);
    ASSERT_FALSE (events.empty());
    EXPECT_TRUE (events.front().event.isNoteOn());
    EXPECT_EQ (events.front().time, 0);
    EXPECT_EQ (host.processor.getEditorContext().playback.getPlayheadStep(), 20);
}

TEST_F (RenderLoopTest, ChannelChangeEndsNotesOnTheOldChannel)
{
    holdWhileStopped ({ 60 });
    startAt (0);
    host.run (1000);
    ASSERT_EQ (host.processor.getRenderLoop().getNumSoundingNotes(), 1);

    host.set (midiChannel, 2.0f);
    const auto events = host.run (sixteenth);
    ASSERT_GE (events.size(), 2u);
    EXPECT_TRUE (events[0].event.isNoteOff());
    EXPECT_EQ (events[0].event.channel, 1);
    EXPECT_EQ (events[0].time, 0);

    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_EQ (events[i].event.channel, 2);

    EXPECT_FALSE (noteOns (events).empty());
}

TEST_F (RenderLoopTest, ChannelOffEndsEverySentNoteThenSendsAllNotesOffOnceAndKeepsTheSynthSounding)
{
    host.set (arpEnabled, 0.0f);
    host.set (synthEnabled, 1.0f);
    host.press (60);
    const auto first = host.process (512);
    EXPECT_EQ (pitchesOf (first, true), (std::set<int> { 60, 63, 67 }));

    // Receivers that ignore All Notes Off get a note-off for each note first.
    host.set (midiChannel, 0.0f);
    const auto muted = host.process (512);
    ASSERT_EQ (muted.size(), 5u);
    EXPECT_EQ (pitchesOf ({ muted.begin(), muted.begin() + 3 }, false), (std::set<int> { 60, 63, 67 }));
    EXPECT_TRUE (muted[3].isController (123));
    EXPECT_TRUE (muted[4].isController (120));

    for (const auto& e : muted)
    {
        EXPECT_EQ (e.channel, 1);
        EXPECT_EQ (e.sample, 0);
    }

    host.press (67);
    host.release (60);

    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE (host.process (512).empty());

    EXPECT_GT (host.audio.getMagnitude (0, 0, 512), 0.0f) << "the audition synth still hears the chord";

    host.set (midiChannel, 1.0f);
    const auto back = host.process (512);
    EXPECT_EQ (pitchesOf (back, true), (std::set<int> { 67, 70, 74 })) << "the Arp-off chord is attacked again";
    EXPECT_TRUE (pitchesOf (back, false).empty());
}

TEST_F (RenderLoopTest, WholeLoopJumpKeepsNotesOtherJumpsEndThem)
{
    // One note per bar, each sounding through its bar.
    host.set (arpRate, 13.0f);
    host.set (arpGate, 1.0f);
    holdWhileStopped ({ 60 });

    startAt (loopSamples + 48 * sixteenth);
    auto events = host.run (14 * sixteenth);
    ASSERT_EQ (noteOns (events).size(), 1u);
    ASSERT_TRUE (noteOffs (events).empty());

    // The host loops back by exactly one pattern loop: the note sounds on
    // and ends where its bar ends.
    host.playHead.timeInSamples -= loopSamples;
    events = host.run (sixteenth);
    EXPECT_TRUE (noteOffs (events).empty());
    events = host.run (2 * sixteenth);
    ASSERT_EQ (noteOffs (events).size(), 1u);
    EXPECT_EQ (noteOffs (events)[0].time, sixteenth);

    // A jump by three 16ths ends the sounding note at once.
    host.run (2 * sixteenth);
    ASSERT_EQ (host.processor.getRenderLoop().getNumSoundingNotes(), 1);
    host.playHead.timeInSamples += 3 * sixteenth;
    const auto jump = host.process (512);
    ASSERT_FALSE (jump.empty());
    EXPECT_TRUE (jump[0].isNoteOff());
    EXPECT_EQ (jump[0].sample, 0);
}

TEST_F (RenderLoopTest, KeyPressedTenMillisecondsLateCatchesTheStepUp)
{
    host.set (arpArrangerEnabled, 0.0f);
    startAt (0);

    // Blocks of 10 ms; step 4 starts at 24000, the key comes 480 samples later.
    auto events = host.run (24480, 480);
    EXPECT_TRUE (events.empty());

    host.press (60);
    events = host.run (5000, 480);
    const auto ons = noteOns (events);
    const auto offs = noteOffs (events);
    ASSERT_EQ (ons.size(), 1u);
    EXPECT_EQ (ons[0].time, 0) << "started in the key's own block";
    ASSERT_EQ (offs.size(), 1u);
    EXPECT_EQ (offs[0].time, 3000 - 480) << "and ends with its step's gate";
}

TEST_F (RenderLoopTest, ArpOffWithTheArrangerFollowsTheMarkers)
{
    host.set (arpEnabled, 0.0f);
    MarkerAction up;
    up.action = ActionKind::transpose;
    up.transposeUnit = 0;
    up.transposeAmount = 2;
    host.processor.getEditorContext().song.editMarkers ([&up] (Markers& markers) {
        auto& marker = markers[1];
        marker.used = true;
        marker.stepPos = 16;
        marker.actions = { MarkerAction {}, up };
    });

    holdWhileStopped ({ 60 });
    startAt (15 * sixteenth);
    auto events = host.run (sixteenth + 512);

    const auto atBarTwo = std::find_if (events.begin(), events.end(), [] (const TimedEvent& t) { return t.event.isNoteOff(); });
    ASSERT_NE (atBarTwo, events.end());
    const std::vector<TimedEvent> change (atBarTwo, events.end());
    ASSERT_EQ (change.size(), 6u);

    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE (change[(size_t) i].event.isNoteOff());

    std::vector<int> newPitches;

    for (int i = 3; i < 6; ++i)
    {
        EXPECT_TRUE (change[(size_t) i].event.isNoteOn());
        newPitches.push_back (change[(size_t) i].event.data1);
    }

    EXPECT_EQ (newPitches, (std::vector<int> { 62, 65, 69 }));
    EXPECT_EQ (host.processor.getEditorContext().playback.getDisplayChord(), (PitchList { 62, 65, 69 }));
}

TEST_F (RenderLoopTest, ArpOffWithoutTheArrangerReattacksOnlyChangedNotes)
{
    host.set (arpEnabled, 0.0f);
    host.set (arpArrangerEnabled, 0.0f);
    host.set (arpInputEnabled, 0.0f);

    host.press (60);
    host.press (64);
    EXPECT_EQ (pitchesOf (host.process (512), true), (std::set<int> { 60, 64 }));

    host.press (67);
    auto events = host.process (512);
    EXPECT_EQ (pitchesOf (events, true), (std::set<int> { 67 }));
    EXPECT_TRUE (pitchesOf (events, false).empty());

    host.release (60);
    events = host.process (512);
    EXPECT_TRUE (pitchesOf (events, true).empty());
    EXPECT_EQ (pitchesOf (events, false), (std::set<int> { 60 }));
}

TEST_F (RenderLoopTest, PanicEndsEverythingAtSampleZeroAndDropsTheInput)
{
    struct Case
    {
        bool arpOn;
        std::set<int> sounding;
    };

    for (const auto& c : { Case { true, { 60 } }, Case { false, { 60, 63, 67 } } })
    {
        HeadlessProcessor h;
        h.set (arpEnabled, c.arpOn ? 1.0f : 0.0f);
        h.press (60);
        h.playHead.playing = true;
        h.run (1000);

        h.send (juce::MidiMessage::pitchWheel (1, 9000), 10);
        h.press (72, 100, 20);
        h.processor.getEditorContext().requests.panic = true;
        const auto events = h.process (512);

        EXPECT_FALSE (h.processor.getEditorContext().requests.panic.load());
        ASSERT_EQ (events.size(), c.sounding.size() + 2);
        EXPECT_EQ (pitchesOf (events, false), c.sounding);

        for (const auto& e : events)
        {
            EXPECT_EQ (e.sample, 0);
            EXPECT_NE (e.type, 0xE0) << "the block's input is dropped";
        }

        EXPECT_TRUE (events[events.size() - 2].isController (123));
        EXPECT_TRUE (events.back().isController (120));
        EXPECT_TRUE (h.processor.getEditorContext().playback.getHeldNotes().notes.isEmpty());
        EXPECT_TRUE (h.run (2 * sixteenth).empty()) << "nothing is held any more";
    }
}

TEST_F (RenderLoopTest, TriggersRaiseOneRequestPerRisingEdge)
{
    struct Trigger
    {
        const char* id;
        std::atomic<bool>& request;
    };

    for (const auto& t : { Trigger { arpRandomize, host.processor.getEditorContext().requests.randomize },
                           Trigger { arpMutate, host.processor.getEditorContext().requests.mutate } })
    {
        host.set (t.id, 1.0f);
        host.process (64);
        EXPECT_TRUE (t.request.exchange (false)) << t.id;

        host.process (64);
        EXPECT_FALSE (t.request.load()) << t.id << " held at 1";

        host.set (t.id, 0.0f);
        host.process (64);
        host.set (t.id, 1.0f);
        host.process (64);
        EXPECT_TRUE (t.request.exchange (false)) << t.id << " after falling back";
        host.set (t.id, 0.0f);
    }
}

TEST_F (RenderLoopTest, FreeRateStepsAtItsOwnClock)
{
    host.set (arpRate, 14.0f);
    host.set (arpFreeHz, 2.0f);
    holdWhileStopped ({ 60 });
    startAt (12345);

    const auto ons = noteOns (host.run (4 * 24000));
    ASSERT_EQ (ons.size(), 4u);

    for (size_t i = 0; i < ons.size(); ++i)
        EXPECT_EQ (ons[i].time, (juce::int64) i * 24000);

    EXPECT_GE (host.processor.getEditorContext().playback.getPlayheadStep(), 0);
}

TEST_F (RenderLoopTest, FirstCustomScaleCopiesTheLastBuiltInOne)
{
    auto& song = host.processor.getEditorContext().song;
    host.set (scale, (float) ScaleIndex::dorian);
    const auto revision = song.scaleRevision();

    host.set (scale, (float) ScaleIndex::custom);
    EXPECT_EQ (song.customScale(), scaleMask (ScaleIndex::dorian));
    EXPECT_EQ (song.scaleRevision(), revision + 1);
    EXPECT_EQ (currentScaleInfo (song.intValue (scale), song.customScale()), scaleFor (ScaleIndex::custom, scaleMask (ScaleIndex::dorian)));

    // An edited custom scale stays when "Custom" is chosen again.
    song.setCustomScale (0b101010110101);
    const auto edited = song.customScale();
    const auto editedRevision = song.scaleRevision();
    host.set (scale, (float) ScaleIndex::major);
    host.set (scale, (float) ScaleIndex::custom);
    EXPECT_EQ (song.customScale(), edited);
    EXPECT_EQ (song.scaleRevision(), editedRevision);

    host.set (scale, (float) ScaleIndex::pentatonicMajor);
    EXPECT_EQ (currentScaleSize (song.intValue (root), song.intValue (scale), song.customScale()), 5);
    host.set (root, 0.0f);
    EXPECT_EQ (currentScaleSize (song.intValue (root), song.intValue (scale), song.customScale()), 7) << "root Off counts seven degrees";
}

// The editor's MIDI export writes the tempo the last block played at.
TEST_F (RenderLoopTest, TheLastBlocksTempoIsReportedAndPrepareResetsIt)
{
    host.playHead.bpm = 93.0;
    host.process (512);
    EXPECT_EQ (host.processor.getEditorContext().playback.getTransportTempo(), 93.0);

    host.prepare (512);
    EXPECT_EQ (host.processor.getEditorContext().playback.getTransportTempo(), 120.0);
}

// Hosts report a slightly negative position during pre-roll and count-in.
TEST_F (RenderLoopTest, NegativeHostPositionsGiveAValidColumnAndNotesOnTheGrid)
{
    host.set (arpArrangerEnabled, 0.0f);
    holdWhileStopped ({ 60, 64, 67 });
    host.playHead.givesPpq = true;
    host.playHead.moveTo (-10000, host.sampleRate);
    host.playHead.playing = true;

    std::vector<TimedEvent> events;

    for (juce::int64 done = 0; done < 40000; done += 500)
    {
        for (const auto& e : host.process (500))
            events.push_back ({ done + e.sample, e });

        host.render();
        const auto step = host.processor.getEditorContext().playback.getPlayheadStep();
        const auto* pattern = host.processor.getEditorContext().patterns.acquireForView (true);
        ASSERT_NE (pattern, nullptr);
        EXPECT_GE (step, 0) << "after " << done;
        EXPECT_LT (step, pattern->length) << "after " << done;
    }

    const auto ons = noteOns (events);
    ASSERT_GE (ons.size(), 4u);

    // Within a sample: the host's quarter notes carry their own rounding.
    for (const auto& on : ons)
    {
        const auto fromGrid = ((on.time - 10000 + 1) % sixteenth + sixteenth) % sixteenth - 1;
        EXPECT_LE (std::abs (fromGrid), 1) << "note at " << on.time;
    }
}

// A key pressed while the pattern had not caught up, then the host prepares
// again: the first key after that is not caught up from the old press.
TEST_F (RenderLoopTest, PrepareToPlayClearsAPendingCatchUp)
{
    host.set (arpArrangerEnabled, 0.0f);
    startAt (0);
    host.run (24000, 480);
    host.press (60);
    host.process (480); // no render: the catch-up waits for the pattern

    host.prepare (480);
    host.playHead.timeInSamples = 6 * sixteenth + 1000;
    host.press (62); // 1000 samples after step 6: too late to catch up

    const auto events = host.run (2 * sixteenth, 480);
    const auto ons = noteOns (events);
    ASSERT_FALSE (ons.empty());
    EXPECT_EQ (ons[0].time, sixteenth - 1000) << "the first note is the next step's";
}
