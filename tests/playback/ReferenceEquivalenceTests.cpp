/*
 * Feeds the same random patterns and block lengths to ArpEngine and ReferencePlayer and requires
 * the same MIDI from both, block after block. One test drives the synced players by song position,
 * the other the free players by a step rate in Hz. Both players keep their state through the 300
 * blocks of a run, so a wrong pending note end can surface many blocks later. The cases come from
 * one fixed-seed generator per test, so a failing run and block can be reproduced; adding or
 * moving a draw changes the cases after it.
 */
#include "HeadlessProcessor.h"
#include "PatternBuilders.h"
#include "ReferencePlayer.h"

#include "engine/ArpEngine.h"

#include <gtest/gtest.h>

namespace
{
// A pattern laid out as the renderer lays it out (notes in start order with
// ascending step numbers, lanes in time order, spans covering the loop), but
// with random content: lengths past the loop end, notes sharing a start,
// starts off the 16th grid and spans with their own swing.
PatternPreview randomPattern (juce::Random& r)
{
    const int lengths[] = { 2, 4, 6, 16, 32, 64, 256 };
    const auto length = lengths[r.nextInt (7)];
    const auto stepLength = r.nextBool() ? 1.0 : 0.5 + r.nextInt (8) * 0.25;

    std::vector<PreviewNote> notes;
    PatternPreview p;
    int step = 0;

    // The last step may be cut short by the loop end: with length 16 and steps of 1.5, the
    // eleventh starts at 15.
    for (double x = 0.0; x < length; x += stepLength, ++step)
    {
        p.stepTimes.push_back (x);

        // Gives 0 to 3 notes, as the count is lowered before it is tested.
        for (int v = r.nextInt (4); --v >= 0;)
        {
            // The shift stays below 0.9 of a step, so sorting by start keeps the step numbers
            // ascending.
            const auto start = r.nextInt (5) == 0 ? x + r.nextDouble() * stepLength * 0.9 : x;
            const auto len = r.nextInt (6) == 0 ? r.nextDouble() * length : stepLength * (0.05 + 0.95 * r.nextDouble());
            notes.push_back (patternNote (start, len, 30 + r.nextInt (60), 1 + r.nextInt (127), step, stepLength));
        }
    }

    std::vector<PreviewCc> lanes;

    // The last number can reach 139, past MIDI's limit of 127, so the clamping is compared too.
    for (int i = 0; i < length; ++i)
        if (r.nextInt (3) == 0)
            lanes.push_back ({ (double) i, r.nextInt (128), r.nextInt (140) });

    auto pattern = makePattern (length, std::move (notes), std::move (lanes));
    pattern.stepTimes = p.stepTimes;
    // Half the steps makes the free player wrap early: with 16 steps and a cycle of 8, steps 8 to
    // 15 are not reached.
    pattern.cycleLength = r.nextBool() ? step : juce::jmax (1, step / 2);

    // Spans split at random whole steps, some with a swing override.
    pattern.chordSpans.clear();

    for (int from = 0; from < length;)
    {
        ChordSpan span;
        span.fromStep = from;
        // At least one step long, so that the loop ends.
        span.toStep = r.nextInt (3) == 0 ? length : juce::jmin (length, from + 1 + r.nextInt (length));
        // A negative swing means no override: the swing passed to the player applies.
        span.swing = r.nextBool() ? -1.0f : r.nextFloat();
        pattern.chordSpans.push_back (span);
        from = span.toStep;
    }

    pattern.generation = r.nextInt (1000);
    return pattern;
}

::testing::AssertionResult sameEvents (const juce::MidiBuffer& engine, const juce::MidiBuffer& reference)
{
    const auto a = eventsOf (engine);
    const auto b = eventsOf (reference);

    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " events against " << b.size();

    // Order counts even among events on one sample, where a note-off before or after a note-on
    // makes a difference.
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].sample != b[i].sample || a[i].type != b[i].type || a[i].data1 != b[i].data1
            || a[i].data2 != b[i].data2 || a[i].channel != b[i].channel)
            return ::testing::AssertionFailure() << "event " << i << " differs: type " << a[i].type << "/" << b[i].type
                                                 << " sample " << a[i].sample << "/" << b[i].sample
                                                 << " data " << a[i].data1 << "/" << b[i].data1;

    return ::testing::AssertionSuccess();
}
} // namespace

TEST (ArpEngineEquivalence, SyncedPlayerSendsWhatAFullScanSends)
{
    juce::Random r (1234);

    for (int run = 0; run < 60; ++run)
    {
        SCOPED_TRACE ("run " + std::to_string (run));
        ArpEngine engine;
        ReferencePlayer reference;
        auto pattern = randomPattern (r);
        const double rates[] = { 44100.0, 48000.0, 96000.0 };
        // Samples per 16th: 48000 Hz at 120 bpm gives 48000 * 60 / 120 / 4 = 6000.
        const auto e = rates[r.nextInt (3)] * 60.0 / (40.0 + r.nextInt (200)) / 4.0;
        const auto swing = r.nextBool() ? 0.0f : r.nextFloat();
        auto position = (double) r.nextInt (100000);

        for (int block = 0; block < 300; ++block)
        {
            const auto n = 1 + r.nextInt (4096);
            const auto a = position / e;
            const auto b = (position + n) / e;
            const auto catchUpFrom = r.nextInt (20) == 0 ? a - r.nextDouble() * 2.0 : a;
            const auto notesAllowed = r.nextInt (10) != 0;

            juce::MidiBuffer outEngine, outReference;
            engine.playSynced (pattern, a, b, catchUpFrom, e, swing, n, 3, notesAllowed, outEngine);
            reference.playSynced (pattern, a, b, catchUpFrom, e, swing, n, 3, notesAllowed, outReference);
            ASSERT_TRUE (sameEvents (outEngine, outReference)) << "block " << block;

            // Now and then the host jumps or the pattern is re-rendered.
            position += n;

            // No flush goes with the jump, so note ends still pending must be handled alike from
            // the new position.
            if (r.nextInt (40) == 0)
                position = (double) r.nextInt (1000000);

            if (r.nextInt (60) == 0)
                pattern = randomPattern (r);
        }

        juce::MidiBuffer outEngine, outReference;
        // Compares just the number of notes still held, which leaves their order of release open.
        engine.flush (&outEngine, 3);
        reference.flush (&outReference, 3);
        EXPECT_EQ (outEngine.getNumEvents(), outReference.getNumEvents());
    }
}

TEST (ArpEngineEquivalence, FreePlayerSendsWhatAFullScanSends)
{
    juce::Random r (99);

    for (int run = 0; run < 60; ++run)
    {
        SCOPED_TRACE ("run " + std::to_string (run));
        ArpEngine engine;
        ReferencePlayer reference;
        auto pattern = randomPattern (r);
        const auto sampleRate = r.nextBool() ? 44100.0 : 96000.0;
        FreeRunClock clock;
        double phaseReference = 0.0;
        int counterReference = 0;

        for (int block = 0; block < 300; ++block)
        {
            const auto n = 1 + r.nextInt (4096);
            // The product of two draws favours slow rates, where one step spans many blocks.
            const auto hz = 0.1f + 49.9f * r.nextFloat() * r.nextFloat();

            juce::MidiBuffer outEngine, outReference;
            engine.playFree (pattern, clock, hz, n, sampleRate, 2, outEngine);
            reference.playFree (pattern, phaseReference, counterReference, hz, n, sampleRate, 2, outReference);
            ASSERT_TRUE (sameEvents (outEngine, outReference)) << "block " << block;
            ASSERT_EQ (clock.stepCounter, counterReference);

            if (r.nextInt (60) == 0)
                pattern = randomPattern (r);
        }
    }
}
