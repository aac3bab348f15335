#include "HeadlessProcessor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

using namespace ParamIds;

namespace
{
constexpr double sampleRate = 48000.0;

// 20 seconds, or a little over two at one-sample blocks: every block costs
// the same there, and a sanitizer build takes a minute for the full length.
juce::int64 runLengthFor (int blockSize)
{
    return juce::jmin ((juce::int64) 20 * 48000, (juce::int64) 100000 * blockSize);
}

// A host tempo map of at most two tempi, the change on a 16th. The host
// reports its musical position exactly at every block start: the samples
// played converted at the map, never counted on from block to block.
struct TempoMap
{
    double bpm = 120.0;
    double changeStep = -1.0; // the 16th of the change; -1 for none
    double newBpm = 120.0;

    double samplesPer16th (double tempo) const { return sampleRate * 15.0 / tempo; }
    double changeSample() const { return changeStep * samplesPer16th (bpm); }
    bool changed (double sample) const { return changeStep >= 0.0 && sample >= changeSample(); }

    // The exact sample of a position in 16ths.
    double sampleOf (double step) const
    {
        if (changeStep >= 0.0 && step >= changeStep)
            return changeSample() + (step - changeStep) * samplesPer16th (newBpm);

        return step * samplesPer16th (bpm);
    }

    double stepAt (juce::int64 sample) const
    {
        if (changed ((double) sample))
            return changeStep + ((double) sample - changeSample()) / samplesPer16th (newBpm);

        return (double) sample / samplesPer16th (bpm);
    }

    double tempoAt (juce::int64 sample) const { return changed ((double) sample) ? newBpm : bpm; }
};

// The first 16th after two seconds that falls inside a block, in its last
// 3000 samples: the block ends before the next event at either tempo (a
// half gate at 120 bpm), as the plug-in hears a block's starting tempo only.
// Where every 16th falls on a block boundary, the change does too.
double changeInsideABlock (int blockSize)
{
    constexpr int firstStep = 16;

    for (int step = firstStep; step < firstStep + 64; ++step)
    {
        const auto intoBlock = (juce::int64) step * 6000 % blockSize;

        if (intoBlock > 0 && intoBlock > blockSize - 3000)
            return step;
    }

    return firstStep;
}

struct Event
{
    juce::int64 sample;
    int pitch;
    bool on;

    bool operator<(const Event& other) const
    {
        return std::tie (sample, on, pitch) < std::tie (other.sample, other.on, other.pitch);
    }

    bool operator== (const Event& other) const
    {
        return sample == other.sample && pitch == other.pitch && on == other.on;
    }
};

// Every note of the looping pattern whose grid position lies in the run, on
// the sample nearest that position.
std::vector<Event> expectedEvents (const PatternPreview& pattern, const TempoMap& map, juce::int64 runLength)
{
    std::vector<Event> events;
    const auto lastStep = map.stepAt (runLength);

    for (double loopStart = 0.0; loopStart < lastStep; loopStart += pattern.length)
    {
        for (const auto& note : pattern.notes)
        {
            const auto on = (juce::int64) std::llround (map.sampleOf (loopStart + note.start));
            const auto off = (juce::int64) std::llround (map.sampleOf (loopStart + note.start + note.length));

            if (on < runLength)
                events.push_back ({ on, note.pitch, true });

            if (off < runLength)
                events.push_back ({ off, note.pitch, false });
        }
    }

    std::sort (events.begin(), events.end());
    return events;
}

std::vector<Event> playRun (HeadlessProcessor& host, const TempoMap& map, int blockSize, bool offline)
{
    std::vector<Event> events;
    const auto runLength = runLengthFor (blockSize);
    host.playHead.playing = true;

    for (juce::int64 start = 0; start < runLength; start += blockSize)
    {
        const auto n = (int) juce::jmin ((juce::int64) blockSize, runLength - start);
        host.playHead.timeInSamples = start;
        host.playHead.ppqPosition = map.stepAt (start) / 4.0;
        host.playHead.bpm = map.tempoAt (start);

        for (const auto& e : host.process (n))
            if (e.isNoteOn() || e.isNoteOff())
                events.push_back ({ start + e.sample, e.data1, e.isNoteOn() });

        if (! offline)
            host.render();
    }

    std::sort (events.begin(), events.end());
    return events;
}

::testing::AssertionResult sameEvents (const std::vector<Event>& played, const std::vector<Event>& expected)
{
    const auto mismatch = std::mismatch (played.begin(), played.end(), expected.begin(), expected.end());

    if (mismatch.first == played.end() && mismatch.second == expected.end())
        return ::testing::AssertionSuccess();

    auto describe = [] (auto it, auto end) {
        if (it == end)
            return std::string ("nothing");

        return std::string (it->on ? "on " : "off ") + std::to_string (it->pitch) + " at " + std::to_string (it->sample);
    };

    return ::testing::AssertionFailure() << played.size() << " events played, " << expected.size() << " expected; first "
                                         << "difference: played " << describe (mismatch.first, played.end())
                                         << ", expected " << describe (mismatch.second, expected.end());
}
} // namespace

// A step on a block boundary belongs to the block it starts, at every block
// size and tempo: each note-on and note-off on the sample nearest its exact
// grid position, none twice and none missing.
TEST (SampleExactSteps, EveryNoteOnTheSampleNearestItsGridPositionAtEveryBlockSize)
{
    const int blockSizes[] = { 1, 32, 64, 100, 256, 441, 480, 512, 1000, 1024, 2048, 4096, 8192 };

    for (const auto blockSize : blockSizes)
    {
        const std::pair<const char*, TempoMap> tempoCases[] = {
            { "120 bpm", { 120.0 } },
            { "90 bpm", { 90.0 } },
            { "137.3 bpm", { 137.3 } },
            { "120 to 90 bpm inside a block", { 120.0, changeInsideABlock (blockSize), 90.0 } },
        };

        for (const auto& [tempoName, map] : tempoCases)
        {
            for (const auto offline : { false, true })
            {
                SCOPED_TRACE (std::string (tempoName) + ", blocks of " + std::to_string (blockSize)
                              + (offline ? ", offline" : ", realtime"));

                HeadlessProcessor host (sampleRate, blockSize);
                host.set (arpArrangerEnabled, 0.0f);
                host.set (arpTies, 0.0f);
                host.set (arpSwing, 0.0f);
                host.processor.setNonRealtime (offline);
                host.playHead.givesPpq = true;
                host.press (60);
                host.process (blockSize);
                host.render();

                const auto* pattern = host.processor.getEditorContext().patterns.acquireForView (true);
                ASSERT_NE (pattern, nullptr);
                ASSERT_FALSE (pattern->notes.empty());
                const auto expected = expectedEvents (*pattern, map, runLengthFor (blockSize));

                EXPECT_TRUE (sameEvents (playRun (host, map, blockSize, offline), expected));
            }
        }
    }
}
