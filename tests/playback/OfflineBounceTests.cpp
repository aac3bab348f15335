#include "HeadlessProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using namespace ParamIds;

namespace
{
constexpr int blockSize = 512;
constexpr int sixteenth = 6000; // 120 bpm at 48 kHz

// What happens before a block: keys, parameter moves, the transport.
using Action = std::function<void (HeadlessProcessor&)>;

// A session played twice: once in realtime with a message-thread turn after
// every block, once as an offline bounce in which the message thread never
// runs. Keys go down and up inside blocks and settings move wherever they
// fall, new chords after silence included.
std::vector<TimedEvent> playSession (bool offline)
{
    HeadlessProcessor host;
    host.set (arpArrangerEnabled, 0.0f);
    host.processor.setNonRealtime (offline);

    constexpr int startBlock = 3;
    std::map<int, Action> script;
    script[0] = [] (HeadlessProcessor& h) { h.press (60); h.press (64); };
    script[startBlock] = [] (HeadlessProcessor& h) { h.playHead.timeInSamples = 0; h.playHead.playing = true; };

    const std::vector<Action> changes {
        [] (HeadlessProcessor& h) { h.press (67, 100, 100); },
        [] (HeadlessProcessor& h) { h.set (arpMode, 2.0f); },
        [] (HeadlessProcessor& h) { h.release (60, 300); },
        [] (HeadlessProcessor& h) { h.set (arpGate, 0.3f); },
        [] (HeadlessProcessor& h) { h.press (72, 90, 411); h.set (arpOctaves, 2.0f); },
        [] (HeadlessProcessor& h) { h.release (64, 17); h.release (67, 17); h.release (72, 250); },
        [] (HeadlessProcessor& h) { h.press (62, 100, 333); },
        [] (HeadlessProcessor& h) { h.set (arpRate, 6.0f); },
        [] (HeadlessProcessor& h) { h.release (62, 5); h.press (65, 100, 480); h.press (69, 100, 480); },
        [] (HeadlessProcessor& h) { h.set (arpArrangerEnabled, 1.0f); },
    };

    for (size_t i = 0; i < changes.size(); ++i)
        script[startBlock + 40 + 90 * (int) i] = changes[i];

    const auto totalBlocks = startBlock + 40 + 90 * (int) changes.size() + 40;

    std::vector<TimedEvent> timed;

    for (int block = 0; block < totalBlocks; ++block)
    {
        if (const auto action = script.find (block); action != script.end())
            action->second (host);

        for (const auto& e : host.process (blockSize))
            timed.push_back ({ (juce::int64) block * blockSize + e.sample, e });

        if (! offline)
            host.render();
    }

    return timed;
}
} // namespace

TEST (OfflineBounce, PlaysWhatRealtimePlaybackPlays)
{
    const auto realtime = playSession (false);
    const auto offline = playSession (true);

    int notes = 0;

    for (const auto& t : realtime)
        notes += t.event.isNoteOn() ? 1 : 0;

    ASSERT_GT (notes, 60);
    ASSERT_EQ (offline.size(), realtime.size());

    for (size_t i = 0; i < realtime.size(); ++i)
    {
        SCOPED_TRACE ("event " + std::to_string (i));
        EXPECT_EQ (offline[i].time, realtime[i].time);
        EXPECT_EQ (offline[i].event.type, realtime[i].event.type);
        EXPECT_EQ (offline[i].event.data1, realtime[i].event.data1);
        EXPECT_EQ (offline[i].event.data2, realtime[i].event.data2);
    }
}

TEST (OfflineBounce, RendersInsideTheBlockWhileTheMessageThreadIsIdle)
{
    HeadlessProcessor host;
    host.processor.setNonRealtime (true);
    host.playHead.playing = true;
    host.press (60);

    // The key press and its first step share one block.
    const auto events = host.process (blockSize);
    ASSERT_FALSE (events.empty());
    EXPECT_TRUE (events[0].isNoteOn());
    EXPECT_EQ (events[0].sample, 0);
}
