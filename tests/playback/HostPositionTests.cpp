#include "HeadlessProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>

using namespace ParamIds;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr double samplesPerBeat = 24000.0; // 120 bpm
constexpr int catchUpSamples = 960; // 20 ms

// The host's side of the play head: where its position stands, the tempo it
// reports, its loop when it gives one, and whether it rounds the musical
// position to ticks as many hosts do.
struct DawPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (reportedBpm);
        info.setTimeInSamples (samples);
        info.setPpqPosition (roundsToTicks ? std::round (ppq * 1920.0) / 1920.0 : ppq);

        if (loop)
        {
            info.setIsLooping (true);
            info.setLoopPoints (*loop);
        }

        return info;
    }

    double reportedBpm = 120.0;
    juce::int64 samples = 0;
    double ppq = 0.0;
    bool roundsToTicks = false;
    std::optional<LoopPoints> loop;
};

// C E G held, the arranger off, the DAW's play head in place of the test's.
struct DawHost
{
    DawHost()
    {
        host.processor.setPlayHead (&head);
        host.set (arpArrangerEnabled, 0.0f);

        for (auto note : { 60, 64, 67 })
            host.press (note);

        host.process (512);
        host.render();
    }

    ~DawHost() { host.processor.setPlayHead (nullptr); }

    std::vector<MidiEvent> process (int numSamples)
    {
        auto events = host.process (numSamples);
        host.render();
        return events;
    }

    HeadlessProcessor host;
    DawPlayHead head;
};

struct Note
{
    int pitch;
    double on;
    double off;
};

// The notes of each pass of a loop, as offsets from the loop's start.
using Passes = std::map<int, std::vector<Note>>;

// Plays a loop from beat 1 to beat 4.75 at 120 bpm, in 1024-sample blocks, as
// a DAW does that does not split its blocks at the loop's end: the block
// that crosses the end is reported at the old position, the next one where
// the loop has taken the host since.
Passes playLoop (bool reportsLoop, int numPasses, bool roundsToTicks = false)
{
    constexpr double loopStart = 1.0, loopEnd = 4.75;
    constexpr int blockSize = 1024;
    const auto loopSamples = (loopEnd - loopStart) * samplesPerBeat;

    DawHost daw;
    daw.head.roundsToTicks = roundsToTicks;

    if (reportsLoop)
        daw.head.loop = juce::AudioPlayHead::LoopPoints { loopStart, loopEnd };

    Passes passes;
    std::map<int, std::pair<int, size_t>> sounding; // pitch: its pass and index there
    auto pass = 0;
    auto offset = 0.0; // of the block's start in the loop

    while (pass < numPasses)
    {
        daw.head.ppq = loopStart + offset / samplesPerBeat;
        daw.head.samples = (juce::int64) std::llround (daw.head.ppq * samplesPerBeat);

        for (const auto& e : daw.process (blockSize))
        {
            auto at = offset + e.sample;
            auto eventPass = pass;

            if (at >= loopSamples)
            {
                at -= loopSamples;
                ++eventPass;
            }

            if (e.isNoteOn())
            {
                EXPECT_EQ (sounding.count (e.data1), 0u) << "pitch " << e.data1 << " attacked again while sounding";
                passes[eventPass].push_back ({ e.data1, at, -1.0 });
                sounding[e.data1] = { eventPass, passes[eventPass].size() - 1 };
            }
            else if (e.isNoteOff() && sounding.count (e.data1) != 0)
            {
                const auto [notePass, index] = sounding[e.data1];
                passes[notePass][index].off = notePass == eventPass ? at : at + loopSamples;
                sounding.erase (e.data1);
            }
        }

        offset += blockSize;

        if (offset >= loopSamples)
        {
            offset -= loopSamples;
            ++pass;
        }
    }

    return passes;
}
} // namespace

// With the loop's points the wrap is played on its own sample: every repeat
// is the first pass again, note for note.
TEST (HostPosition, LoopWrappingInsideABlockRepeatsTheFirstPassExactly)
{
    for (const auto roundsToTicks : { false, true })
    {
        SCOPED_TRACE (roundsToTicks ? "a host that rounds to ticks" : "an exact host");
        const auto passes = playLoop (true, 5, roundsToTicks);
        const auto& first = passes.at (0);
        ASSERT_GT (first.size(), 10u);

        for (int pass = 1; pass < 4; ++pass)
        {
            SCOPED_TRACE ("repeat " + std::to_string (pass));
            const auto& repeat = passes.at (pass);
            ASSERT_EQ (repeat.size(), first.size());

            for (size_t i = 0; i < first.size(); ++i)
            {
                EXPECT_EQ (repeat[i].pitch, first[i].pitch) << "note " << i;
                EXPECT_NEAR (repeat[i].on, first[i].on, 1.0) << "note " << i;
                EXPECT_NEAR (repeat[i].off, first[i].off, 1.0) << "note " << i;
            }
        }
    }
}

// Without them the jump is seen a block late: the old position's notes end
// on the first sample of that block, and the step the host landed in starts
// there, no later than the catch-up window allows.
TEST (HostPosition, LoopSeenOneBlockLateCatchesTheStepUpAndEndsTheOldNotes)
{
    const auto passes = playLoop (false, 5);
    const auto& first = passes.at (0);
    ASSERT_GT (first.size(), 10u);

    for (int pass = 1; pass < 4; ++pass)
    {
        SCOPED_TRACE ("repeat " + std::to_string (pass));

        for (const auto& wanted : first)
        {
            const Note* found = nullptr;

            for (const auto& note : passes.at (pass))
                if (note.pitch == wanted.pitch && note.on >= wanted.on - 1.0 && note.on <= wanted.on + catchUpSamples)
                    found = &note;

            ASSERT_NE (found, nullptr) << "pitch " << wanted.pitch << " at " << wanted.on << " is missing";

            // Only the loop's first step may come late, caught up.
            if (wanted.on >= catchUpSamples)
                EXPECT_NEAR (found->on, wanted.on, 1.0);

            EXPECT_NEAR (found->off, wanted.off, 1.0);
        }

        // What the old position started after the wrap ends where the
        // plug-in sees the jump: before the step it landed in starts.
        for (const auto& note : passes.at (pass))
            if (note.on < catchUpSamples && note.pitch != first.front().pitch)
                EXPECT_LE (note.off, note.on + catchUpSamples) << "pitch " << note.pitch;
    }
}

namespace
{
// A ramp from 120 to 80 bpm over beats 4 to 20, exponential in time as DAWs
// make them, after two seconds at 120: the host's musical position at a
// sample.
double rampQuarterNotes (double sample)
{
    const auto seconds = sample / sampleRate;

    if (seconds <= 2.0)
        return seconds * 2.0;

    const auto omega = -(1.0 / 3.0) / 8.0; // 2 (e^(omega T) - 1) / omega = 16 when e^(omega T) = 2/3
    return 4.0 + 2.0 * (std::exp (omega * (seconds - 2.0)) - 1.0) / omega;
}

// The farthest any note starts from the ramp's 16th grid, in samples, for a
// host that reports 120 bpm throughout; notes before settledAt (samples)
// are left out.
double worstRampError (int blockSize, bool roundsToTicks, double settledAt = 0.0)
{
    DawHost daw;
    daw.head.roundsToTicks = roundsToTicks;
    auto worst = 0.0;
    auto notes = 0;

    for (juce::int64 done = 0; done < 11 * (juce::int64) sampleRate; done += blockSize)
    {
        daw.head.samples = done;
        daw.head.ppq = rampQuarterNotes ((double) done);

        for (const auto& e : daw.process (blockSize))
        {
            const auto at = (double) (done + e.sample);

            if (! e.isNoteOn() || done == 0 || at < settledAt)
                continue;

            const auto step = 4.0 * rampQuarterNotes (at);
            const auto samplesPer16th = 1.0 / (4.0 * (rampQuarterNotes (at + 1.0) - rampQuarterNotes (at)));
            worst = std::max (worst, std::abs (step - std::round (step)) * samplesPer16th);
            ++notes;
        }
    }

    EXPECT_GT (notes, 50);
    return worst;
}
} // namespace

// The host's own position advance gives the tempo it plays. An exact host's
// ramp is followed within two samples in blocks of up to 1024, and in any
// block size once the ramp has shown itself (a long block hears of it only
// at its end). A host that rounds to ticks (12.5 samples here) is followed
// as closely in blocks of 1024 from the first note of the ramp on; in short
// blocks the first note after the ramp starts comes before the ramp is
// sure, and long blocks give too few positions to pin it down soon.
TEST (HostPosition, TempoRampTheHostDoesNotReportPlaysOnItsGrid)
{
    constexpr double rampStart = 2.0 * sampleRate;

    struct Case
    {
        int blockSize;
        bool roundsToTicks;
        double settledAt;
        double worst;
    };

    for (const auto& c : { Case { 64, false, 0.0, 2.0 },
                           Case { 1024, false, 0.0, 2.0 },
                           Case { 64, true, 0.0, 3.0 },
                           Case { 1024, true, 0.0, 2.0 },
                           Case { 64, false, rampStart + 0.6 * sampleRate, 2.0 },
                           Case { 1024, false, rampStart + 0.6 * sampleRate, 2.0 },
                           Case { 8192, false, rampStart + 0.6 * sampleRate, 2.0 },
                           Case { 64, true, rampStart + 0.6 * sampleRate, 2.0 },
                           Case { 1024, true, rampStart + 0.6 * sampleRate, 2.0 } })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (c.blockSize) + (c.roundsToTicks ? ", ticks" : ", exact")
                      + (c.settledAt > 0.0 ? ", the ramp under way" : ""));
        EXPECT_LE (worstRampError (c.blockSize, c.roundsToTicks, c.settledAt), c.worst);
    }
}

// A host that counts in coarser ticks (1/960 quarter) at a steady tempo
// rounds by up to two of the finest ticks: that is no ramp, and the notes
// stay on their samples. Blocks of 1012 samples are 40.48 of its ticks, so
// its roundings go either way.
TEST (HostPosition, CoarseTicksAtASteadyTempoAreNoRamp)
{
    DawHost daw;
    auto notes = 0;

    for (juce::int64 done = 0; done < 10 * (juce::int64) sampleRate; done += 1012)
    {
        daw.head.samples = done;
        daw.head.ppq = std::round ((double) done / samplesPerBeat * 960.0) / 960.0;

        for (const auto& e : daw.process (1012))
        {
            if (! e.isNoteOn() || done == 0)
                continue;

            EXPECT_EQ ((done + e.sample) % 6000, 0) << "note at " << done + e.sample;
            ++notes;
        }
    }

    EXPECT_GT (notes, 70);
}
