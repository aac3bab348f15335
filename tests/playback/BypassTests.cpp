#include "AllocationCounter.h"
#include "HeadlessProcessor.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>

using namespace ParamIds;

namespace
{
// What a receiver of the output has sounding, counted from the blocks.
class Receiver
{
public:
    void take (const std::vector<MidiEvent>& events)
    {
        for (const auto& e : events)
        {
            auto& count = sounding[{ e.channel, e.data1 }];

            if (e.isNoteOn())
                ++count;
            else if (e.isNoteOff() && count > 0)
                --count;
        }
    }

    int numSounding() const
    {
        auto total = 0;

        for (const auto& entry : sounding)
            total += entry.second;

        return total;
    }

    bool isSounding (int note) const
    {
        const auto found = sounding.find ({ 1, note });
        return found != sounding.end() && found->second > 0;
    }

private:
    std::map<std::pair<int, int>, int> sounding;
};

std::vector<MidiEvent> processBypassed (HeadlessProcessor& host, int numSamples, long* allocations = nullptr)
{
    host.beginBlock (numSamples);
    const AllocationCounter::Scope scope;
    host.processor.processBlockBypassed (host.audio, host.midi);

    if (allocations != nullptr)
        *allocations = scope.count();

    host.endBlock (numSamples);
    return eventsOf (host.midi);
}

std::vector<int> heldNotes (HeadlessProcessor& host)
{
    const auto held = host.processor.getEditorContext().playback.getHeldNotes();
    return { held.notes.begin(), held.notes.end() };
}
} // namespace

// The host's bypass lets its notes through; around it, no note the plug-in
// began, and none the host sent through it, is left sounding, and the keys
// let go while it lasted are let go when the plug-in plays again.
TEST (Bypass, NoNoteHangsAcrossTheHostsBypass)
{
    for (const auto arpOn : { true, false })
    {
        SCOPED_TRACE (arpOn ? "arp on" : "arp off");
        HeadlessProcessor host;
        host.set (arpEnabled, arpOn ? 1.0f : 0.0f);
        host.set (arpGate, 1.0f);
        host.playHead.playing = true;
        Receiver receiver;

        for (auto note : { 60, 64, 67 })
            host.press (note);

        for (int i = 0; i < 20; ++i)
            receiver.take (host.process (512));

        ASSERT_GT (receiver.numSounding(), 0);

        // The bypass begins on the sample a key is struck and the chord let go.
        host.press (62, 90);
        long allocations = -1;
        receiver.take (processBypassed (host, 512, &allocations));
        EXPECT_EQ (allocations, 0);
        EXPECT_EQ (receiver.numSounding(), 1) << "only the passed-through key sounds";
        EXPECT_TRUE (receiver.isSounding (62));

        for (auto note : { 60, 64, 67 })
            host.release (note, 100);

        for (int i = 0; i < 10; ++i)
            receiver.take (processBypassed (host, 512));

        EXPECT_EQ (receiver.numSounding(), 1);
        host.render();

        // Playing again, the plug-in takes the key over.
        receiver.take (host.process (512));
        EXPECT_EQ (heldNotes (host), std::vector<int> { 62 });

        for (int i = 0; i < 20; ++i)
        {
            host.render();
            receiver.take (host.process (512));
        }

        host.release (62);

        for (int i = 0; i < 20; ++i)
        {
            host.render();
            receiver.take (host.process (512));
        }

        EXPECT_EQ (receiver.numSounding(), 0) << "nothing hangs once the key is let go";
    }
}
