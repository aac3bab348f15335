/*
 * Checks the sample times and the order of the MIDI that the arpeggiator engine writes. In synced
 * mode a block is given as a range of 16ths on the song's timeline, which the engine folds into
 * the pattern's loop; in free mode a clock passed in by the caller carries the position from block
 * to block. The engine remembers its sounding notes between calls, so many tests play a note in
 * one block and look for its end in a later one. Expected samples follow from position times
 * samples per 16th, counted from the start of the block.
 */
#include "HeadlessProcessor.h"
#include "PatternBuilders.h"

#include "engine/ArpEngine.h"

#include <gtest/gtest.h>

namespace
{
// 120 bpm at 48 kHz: 6000 samples per 16th.
constexpr double e = 6000.0;

// Keeps one engine over several play calls, so notes still sounding at the end of one block are
// ended by a later one. Successive calls should therefore meet, with one range starting where the
// last one ended.
struct SyncedPlayer
{
    // Plays [from, to) in 16ths as one block.
    std::vector<MidiEvent> play (const PatternPreview& p, double from, double to, float swing = 0.0f,
                                 bool notesAllowed = true, double catchUpFrom = -1.0)
    {
        // Rounded rather than cut off, because a range such as 512 / 6000 of a 16th may come out
        // just below 512 samples.
        juce::MidiBuffer out;
        const auto n = (int) std::llround ((to - from) * e);
        // A negative catchUpFrom means no catch-up, so the search for notes starts at the block
        // itself. The channel is 1.
        engine.playSynced (p, from, to, catchUpFrom < 0.0 ? from : catchUpFrom, e, swing, n, 1, notesAllowed, out);
        return eventsOf (out);
    }

    ArpEngine engine;
};

::testing::AssertionResult isEvent (const MidiEvent& ev, int type, int sample, int data1)
{
    // Channel and data2 are not compared; tests that care about them check them separately.
    if (ev.type == type && ev.sample == sample && ev.data1 == data1)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "type " << std::hex << ev.type << std::dec << " at " << ev.sample
                                         << " data " << ev.data1 << ", expected type " << std::hex << type
                                         << std::dec << " at " << sample << " data " << data1;
}
} // namespace

TEST (ArpEngineSynced, NoteAtTheLoopEndEndsEarlyInTheNextPass)
{
    SyncedPlayer player;
    // The note runs from 15.5 to 16.5, half a 16th past the loop end, so its end is due 0.5 * 6000
    // = 3000 samples into the next pass.
    const auto p = makePattern (16, { patternNote (15.5, 1.0, 60) });

    const auto first = player.play (p, 15.0, 16.0);
    ASSERT_EQ (first.size(), 1u);
    EXPECT_TRUE (isEvent (first[0], 0x90, 3000, 60));

    const auto second = player.play (p, 16.0, 17.0);
    ASSERT_EQ (second.size(), 1u);
    EXPECT_TRUE (isEvent (second[0], 0x80, 3000, 60));
    EXPECT_FALSE (player.engine.hasSoundingNotes());
}

TEST (ArpEngineSynced, BlockAcrossTheLoopEndPlaysTheLoopStartAtItsOffset)
{
    SyncedPlayer player;
    const auto p = makePattern (16, { patternNote (0.0, 0.25, 60), patternNote (15.75, 0.1, 72) });

    // D = 93000 of C = 96000: the second segment starts 3000 samples in.
    const auto events = player.play (p, 15.5, 16.5);
    ASSERT_EQ (events.size(), 4u);
    // 72 starts at 0.25 * 6000 = 1500 and lasts 0.1 * 6000 = 600 samples, still before the loop
    // end. 60 starts with the new pass at 3000 and ends 0.25 of a 16th later, at 4500.
    EXPECT_TRUE (isEvent (events[0], 0x90, 1500, 72));
    EXPECT_TRUE (isEvent (events[1], 0x80, 2100, 72));
    EXPECT_TRUE (isEvent (events[2], 0x90, 3000, 60));
    EXPECT_TRUE (isEvent (events[3], 0x80, 4500, 60));
}

TEST (ArpEngineSynced, OffPrecedesOnPrecedesControllerAtOneSample)
{
    SyncedPlayer player;
    const auto p = makePattern (16, { patternNote (1.0, 1.0, 60), patternNote (2.0, 0.5, 62) },
                                { PreviewCc { 2.0, 74, 200 } });

    // A MidiBuffer keeps events of the same sample in the order they were added, so this checks
    // the engine's own order. Sending the off first matters when a pitch repeats: the other way
    // round it would cut the new note.
    const auto events = player.play (p, 0.0, 4.0);
    ASSERT_EQ (events.size(), 5u);
    EXPECT_TRUE (isEvent (events[0], 0x90, 6000, 60));
    EXPECT_TRUE (isEvent (events[1], 0x80, 12000, 60));
    EXPECT_TRUE (isEvent (events[2], 0x90, 12000, 62));
    EXPECT_TRUE (isEvent (events[3], 0xB0, 12000, 74));
    EXPECT_EQ (events[3].data2, 127) << "lane values above 127 are sent as 127";
    EXPECT_TRUE (isEvent (events[4], 0x80, 15000, 62));
}

TEST (ArpEngineSynced, SwingDelaysOddSixteenthsUnlessASpanOverridesIt)
{
    const auto notes = std::vector<PreviewNote> { patternNote (0.5, 0.1, 60), patternNote (1.0, 0.1, 61), patternNote (2.0, 0.1, 62) };

    {
        SyncedPlayer player;
        // Swing 0.5 moves step 1 by a quarter of a 16th, to 1.25. What lies before it is stretched
        // in proportion, so 0.5 becomes 0.625, and step 2 stays in place.
        const auto ons = noteOnsOf (player.play (makePattern (16, notes), 0.0, 3.0, 0.5f));
        ASSERT_EQ (ons.size(), 3u);
        EXPECT_EQ (ons[0].sample, 3750);  // 0.625
        EXPECT_EQ (ons[1].sample, 7500);  // 1.25
        EXPECT_EQ (ons[2].sample, 12000); // 2
    }

    {
        auto p = makePattern (16, notes);
        // A span's own swing wins over the one passed to the engine, even when it is 0.
        p.chordSpans[0].swing = 0.0f;
        SyncedPlayer player;
        const auto ons = noteOnsOf (player.play (p, 0.0, 3.0, 0.5f));
        ASSERT_EQ (ons.size(), 3u);
        EXPECT_EQ (ons[1].sample, 6000);
    }
}

TEST (ArpEngineSynced, ShorterLoopEndsNotesWhoseEndItNoLongerReaches)
{
    SyncedPlayer player;
    // The note would end at 20, which a loop of 16 never gets to. It is ended at the first sample
    // of the next block instead of being left hanging.
    const auto longLoop = makePattern (32, { patternNote (10.0, 10.0, 60) });
    EXPECT_EQ (noteOnsOf (player.play (longLoop, 10.0, 11.0)).size(), 1u);

    const auto events = player.play (makePattern (16, {}), 11.0, 12.0);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_TRUE (isEvent (events[0], 0x80, 0, 60));
    EXPECT_FALSE (player.engine.hasSoundingNotes());
}

TEST (ArpEngineSynced, WithoutNotesAllowedOnlyLaneEventsPlay)
{
    SyncedPlayer player;
    const auto p = makePattern (16, { patternNote (1.0, 0.5, 60) }, { PreviewCc { 1.0, 10, 33 } });
    const auto events = player.play (p, 0.0, 2.0, 0.0f, false);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_TRUE (isEvent (events[0], 0xB0, 6000, 10));
}

TEST (ArpEngineSynced, CatchUpStartsANoteMissedByTenMilliseconds)
{
    SyncedPlayer player;
    const auto p = makePattern (16, { patternNote (4.0, 0.5, 60), patternNote (3.0, 0.5, 59) });

    // Key pressed 480 samples (10 ms) after step 4 began; 20 ms of catch-up.
    const auto keyPress = 4.0 + 480.0 / e;
    const auto catchUpFrom = keyPress - 960.0 / e;
    const auto events = player.play (p, keyPress, keyPress + 512.0 / e, 0.0f, true, catchUpFrom);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_TRUE (isEvent (events[0], 0x90, 0, 60));

    // Its note-off comes at the note's own end.
    const auto later = player.play (p, keyPress + 512.0 / e, 5.0);
    ASSERT_EQ (later.size(), 1u);
    EXPECT_TRUE (isEvent (later[0], 0x80, 3000 - 992, 60));
}

TEST (ArpEngineSynced, BlocksMeetingOnANoteStartPlayItOnce)
{
    // Block edges fall exactly on note starts and ends; at 44.1 kHz and
    // 133 bpm the samples per 16th are not whole either.
    for (const auto samplesPer16th : { 6000.0, 44100.0 * 60.0 / 133.0 / 4.0 })
    {
        ArpEngine engine;
        const auto p = everySixteenth (16, 60);
        int ons = 0, offs = 0;

        // Three passes of 16 notes make the 48 expected below. Only whole blocks are played, and
        // the last note has ended before the part left over.
        for (juce::int64 position = 0; position + 500 <= (juce::int64) (3 * 16 * samplesPer16th); position += 500)
        {
            juce::MidiBuffer out;
            // Both edges are worked out from whole sample positions instead of being added up, so
            // the end of one block is the very same double as the start of the next.
            engine.playSynced (p, (double) position / samplesPer16th, (double) (position + 500) / samplesPer16th,
                               (double) position / samplesPer16th, samplesPer16th, 0.0f, 500, 1, true, out);

            for (const auto& ev : eventsOf (out))
            {
                ons += ev.isNoteOn() ? 1 : 0;
                offs += ev.isNoteOff() ? 1 : 0;
                EXPECT_GE (ev.sample, 0);
                EXPECT_LT (ev.sample, 500);
            }
        }

        EXPECT_EQ (ons, 48);
        EXPECT_EQ (offs, 48);
    }
}

TEST (ArpEngineSynced, BlockLongerThanTheLoopPlaysEveryPass)
{
    ArpEngine engine;
    const auto p = makePattern (2, { patternNote (0.0, 0.5, 60) });
    juce::MidiBuffer out;

    // A loop of 200 samples in a block of 1000.
    engine.playSynced (p, 0.0, 10.0, 0.0, 100.0, 0.0f, 1000, 1, true, out);
    const auto ons = noteOnsOf (eventsOf (out));
    ASSERT_EQ (ons.size(), 5u);

    for (size_t i = 0; i < ons.size(); ++i)
        EXPECT_EQ (ons[i].sample, (int) i * 200);

    EXPECT_FALSE (engine.hasSoundingNotes());
}

TEST (ArpEngine, FlushEndsEverySoundingNoteOnTheGivenChannel)
{
    SyncedPlayer player;
    // Pitch 60 is there twice on purpose: the engine tracks notes and not pitches, so three notes
    // need three note-offs.
    const auto p = makePattern (16, { patternNote (0.0, 4.0, 60), patternNote (0.0, 4.0, 60), patternNote (0.5, 4.0, 64) });
    player.play (p, 0.0, 1.0);
    ASSERT_EQ (player.engine.getNumSoundingNotes(), 3);

    juce::MidiBuffer out;
    // Channel 20 is out of range and is sent as 16.
    player.engine.flush (&out, 20);
    const auto events = eventsOf (out);
    ASSERT_EQ (events.size(), 3u);

    for (const auto& ev : events)
    {
        EXPECT_TRUE (ev.isNoteOff());
        EXPECT_EQ (ev.sample, 0);
        EXPECT_EQ (ev.channel, 16);
    }

    EXPECT_FALSE (player.engine.hasSoundingNotes());
    // The ends at 4.0 and 4.5 fall inside this range, so they would show up if the flush had only
    // sent the note-offs without forgetting the notes.
    EXPECT_TRUE (player.play (p, 1.0, 8.0).empty()) << "pending note-offs went with the flush";
}

TEST (ArpEngine, NeverStartsMoreNotesThanItCanEnd)
{
    std::vector<PreviewNote> notes;

    // All of them start together and last until 8.0, so none makes room for another while the list
    // is filling up.
    for (int i = 0; i < ArpEngine::maxSoundingNotes + 100; ++i)
        notes.push_back (patternNote (0.0, 8.0, i % 128));

    SyncedPlayer player;
    const auto ons = noteOnsOf (player.play (makePattern (16, notes), 0.0, 1.0));
    EXPECT_EQ ((int) ons.size(), ArpEngine::maxSoundingNotes);

    // The full list still ends every note at its own end.
    const auto later = player.play (makePattern (16, notes), 1.0, 9.0);
    EXPECT_EQ ((int) later.size(), ArpEngine::maxSoundingNotes);

    for (const auto& ev : later)
        EXPECT_TRUE (isEvent (ev, 0x80, (int) (7.0 * e), ev.data1));

    EXPECT_FALSE (player.engine.hasSoundingNotes());
}

// The loop end is where one pass hands over to the next: whether a block
// edge falls on it, before it or across it, the events at the start of a
// pass and a note ending exactly at the loop end are each sent once.
TEST (ArpEngineSynced, EventsAtTheLoopEndAreSentOncePerPass)
{
    const auto p = makePattern (4, { patternNote (0.0, 0.5, 60), patternNote (3.5, 0.5, 62) },
                                { PreviewCc { 0.0, 20, 1 }, PreviewCc { 3.0, 20, 2 } });
    // Four 16ths of 6000 samples.
    constexpr juce::int64 pass = 24000;
    constexpr int passes = 3;

    struct Expected
    {
        juce::int64 time;
        int type;
        int data1;
    };

    std::vector<Expected> expected;

    for (juce::int64 k = 0; k < passes; ++k)
    {
        // 62 ends exactly at the loop end, so its off belongs to the first sample of the next
        // pass. The first pass has none before it, and the last one's off, at 72000, falls outside
        // the time played.
        if (k > 0)
            expected.push_back ({ k * pass, 0x80, 62 });

        expected.push_back ({ k * pass, 0x90, 60 });
        expected.push_back ({ k * pass, 0xB0, 20 });
        expected.push_back ({ k * pass + 3000, 0x80, 60 });
        expected.push_back ({ k * pass + 18000, 0xB0, 20 });
        expected.push_back ({ k * pass + 21000, 0x90, 62 });
    }

    // The edges fall on the loop end (24000), on each step (6000), on the start of 62 at 21000 and
    // then across the loop end (7000), or one sample after that start (21001). With 72000, one
    // block holds the three passes.
    for (const auto blockSize : { 24000, 6000, 7000, 3000 * 7 + 1, 72000 })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (blockSize));
        ArpEngine engine;
        std::vector<Expected> played;

        for (juce::int64 start = 0; start < passes * pass; start += blockSize)
        {
            // The last block is cut short, so no size plays beyond the third pass: blocks of 7000
            // end with one of 2000.
            const auto n = (int) juce::jmin ((juce::int64) blockSize, passes * pass - start);
            juce::MidiBuffer out;
            engine.playSynced (p, (double) start / e, (double) (start + n) / e, (double) start / e, e, 0.0f, n, 1,
                               true, out);

            // Turns times within the block into times since the start, so that one expected list
            // fits every block size.
            for (const auto& ev : eventsOf (out))
                played.push_back ({ start + ev.sample, ev.type, ev.data1 });
        }

        ASSERT_EQ (played.size(), expected.size());

        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ (played[i].time, expected[i].time) << "event " << i;
            EXPECT_EQ (played[i].type, expected[i].type) << "event " << i;
            EXPECT_EQ (played[i].data1, expected[i].data1) << "event " << i;
        }
    }
}

TEST (ArpEngineFree, TwoHertzAtFortyEightKilohertzStepsEvery24000Samples)
{
    ArpEngine engine;
    auto p = everySixteenth (4, 60);
    // Lives outside the loop because it carries the position between calls; a step of 24000
    // samples is not a whole number of 512-sample blocks.
    FreeRunClock clock;
    std::vector<juce::int64> onTimes, offTimes;
    juce::int64 time = 0;

    for (int block = 0; block < 200; ++block)
    {
        juce::MidiBuffer out;
        engine.playFree (p, clock, 2.0f, 512, 48000.0, 1, out);

        for (const auto& ev : eventsOf (out))
            (ev.isNoteOn() ? onTimes : offTimes).push_back (time + ev.sample);

        time += 512;
    }

    // The 102400 samples played hold five steps, at 0 to 96000. The last one's off would come
    // after the end, so only the first four are compared.
    ASSERT_GE (onTimes.size(), 4u);

    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (onTimes[i], (juce::int64) i * 24000);
        EXPECT_EQ (offTimes[i], (juce::int64) i * 24000 + 12000) << "half a step: length 0.5 of a step of 1";
    }

    // The counter wraps with the pattern's four steps: after five steps it stands at 5 % 4 = 1.
    EXPECT_EQ (clock.stepCounter, (int) (onTimes.size() % 4));
}

TEST (ArpEngineFree, LaneEventsFollowTheirStepsTimeline)
{
    ArpEngine engine;
    auto p = makePattern (4, { patternNote (0.0, 1.0, 60, 100, 0, 2.0), patternNote (2.0, 1.0, 62, 100, 1, 2.0) },
                          { PreviewCc { 1.0, 20, 1 }, PreviewCc { 3.0, 20, 3 } });
    // Two steps that begin at 0.0 and 2.0, so the free clock moves on by two 16ths per step and
    // not by one.
    p.stepTimes = { 0.0, 2.0 };
    p.cycleLength = 2;

    // 1 Hz: each step of two 16ths takes 48000 samples, the lane event in
    // its middle comes 24000 samples in; blocks cut across both.
    FreeRunClock clock;
    std::vector<juce::int64> laneTimes;
    juce::int64 time = 0;

    for (int block = 0; block < 100; ++block)
    {
        juce::MidiBuffer out;
        engine.playFree (p, clock, 1.0f, 1000, 48000.0, 1, out);

        for (const auto& ev : eventsOf (out))
            if (ev.type == 0xB0)
                laneTimes.push_back (time + ev.sample);

        time += 1000;
    }

    // The second lane event is the middle of the second step, 48000 + 24000. The next pass would
    // bring one at 120000, after the 100000 samples played.
    EXPECT_EQ (laneTimes, (std::vector<juce::int64> { 24000, 72000 }));
}

TEST (ArpEngine, DisplayChordIsCopiedWholeAndCapped)
{
    ArpEngine engine;
    std::array<int, 40> pitches {};

    for (int i = 0; i < 40; ++i)
        pitches[(size_t) i] = 40 + i;

    // The chord holds at most 32 pitches, so the last one kept is 40 + 31 = 71.
    engine.setDisplayChord (pitches.data(), 40);
    EXPECT_EQ (engine.getDisplayChord().size(), 32);
    EXPECT_EQ (engine.getDisplayChord()[31], 71);

    // A negative count is treated as 0 and clears the chord.
    engine.setDisplayChord (pitches.data(), -3);
    EXPECT_TRUE (engine.getDisplayChord().isEmpty());
}

TEST (ArpEngineSynced, NoteKeepsItsRemainingTimeWhenTheLoopGrows)
{
    SyncedPlayer player;

    // Position 120 is step 8 of a 16-step loop but step 24 of a 48-step one.
    EXPECT_EQ (noteOnsOf (player.play (makePattern (16, { patternNote (8.0, 1.0, 60) }), 120.0, 120.5)).size(), 1u);

    // Half of the note is left at 120.5, hence 3000 samples. Had its end been kept as loop
    // position 9, the longer loop, now at 24.5, would not get there for another 32.5 16ths.
    const auto events = player.play (makePattern (48, {}), 120.5, 121.5);
    ASSERT_EQ (events.size(), 1u);
    EXPECT_TRUE (isEvent (events[0], 0x80, 3000, 60));
}
