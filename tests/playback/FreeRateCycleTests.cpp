#include "HeadlessProcessor.h"

#include "engine/Chords.h"

#include <gtest/gtest.h>

using namespace ParamIds;

namespace
{
// 8 Hz at 48 kHz: an arp step every 6000 samples.
constexpr int step = 6000;

void setUpFreeRate (HeadlessProcessor& host)
{
    host.set (arpRate, (float) freeRateIndex);
    host.set (arpFreeHz, 8.0f);
    host.playHead.playing = true;
}

int cycleLengthShown (PondwalkerAudioProcessor& processor)
{
    const auto* pattern = processor.getEditorContext().patterns.acquireForView (true);
    return pattern != nullptr ? pattern->cycleLength : -1;
}
} // namespace

// A one-step grid with one key held is a cycle of one step: the playhead
// sits on it, and the chord display follows the keys as they change.
TEST (FreeRateCycle, AOneStepCycleShowsItsPlayheadAndFollowsTheKeys)
{
    HeadlessProcessor host;
    setUpFreeRate (host);
    host.set (arpArrangerEnabled, 0.0f);
    host.set (arpChordType, (float) ChordType::root);
    host.set (arpOctaves, 1.0f);
    host.set (arpGridLength, 0.0f);
    host.press (60);
    host.run (3 * step + 1000, 500);
    ASSERT_EQ (cycleLengthShown (host.processor), 1);

    auto& playback = host.processor.getEditorContext().playback;
    EXPECT_EQ (playback.getPlayheadStep(), 0);
    const auto first = playback.getDisplayChord();
    EXPECT_FALSE (first.isEmpty());

    host.release (60);
    host.press (67);
    host.run (3 * step, 500);
    EXPECT_EQ (playback.getPlayheadStep(), 0);
    EXPECT_NE (playback.getDisplayChord(), first);
}

// Arp switched back on at the Free rate starts its cycle again on the first
// step, whatever the clock would have reached meanwhile.
TEST (FreeRateCycle, ArpBackOnStartsOnTheFirstStep)
{
    HeadlessProcessor host;
    setUpFreeRate (host);
    host.press (60);
    host.press (64);
    host.press (67);
    host.run (2 * step + 1000, 500);

    const auto firstPitchOfTheCycle = [&host] {
        const auto* pattern = host.processor.getEditorContext().patterns.acquireForView (true);
        return pattern != nullptr && ! pattern->notes.empty() ? pattern->notes.front().pitch : -1;
    };
    const auto expected = firstPitchOfTheCycle();
    ASSERT_GE (expected, 0);

    host.set (arpEnabled, 0.0f);
    host.run (step + step / 3, 500);
    host.set (arpEnabled, 1.0f);
    host.render();

    const auto events = host.run (step / 2, 500);
    const auto first = std::find_if (events.begin(), events.end(), [] (const TimedEvent& t) { return t.event.isNoteOn(); });
    ASSERT_NE (first, events.end());
    EXPECT_EQ (first->event.data1, expected);
    EXPECT_EQ (host.processor.getEditorContext().playback.getPlayheadStep(), 0);
}
