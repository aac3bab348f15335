#include "HeadlessProcessor.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

using namespace ParamIds;

namespace
{
// Blocks per sample rate; PONDWALKER_LONG_SOAK=1 (or a number of blocks)
// runs a longer soak, PONDWALKER_SOAK_SEED another sequence.
int soakBlocks()
{
    if (const auto* value = std::getenv ("PONDWALKER_LONG_SOAK"))
    {
        const auto blocks = std::atoi (value);
        return blocks > 1 ? blocks : 400000;
    }

    return 6000;
}

juce::int64 soakSeed()
{
    const auto* value = std::getenv ("PONDWALKER_SOAK_SEED");
    return value != nullptr ? (juce::int64) std::atoll (value) : 0;
}

// What a receiver would have sounding, channel by channel, from the output:
// only an explicit note-off on its channel ends a note.
class SoundingNotes
{
public:
    // Checks one block's output; returns a failure for the first bad event.
    ::testing::AssertionResult take (const std::vector<MidiEvent>& events, int numSamples)
    {
        for (const auto& e : events)
        {
            if (e.sample < 0 || e.sample >= numSamples)
                return ::testing::AssertionFailure() << "event at " << e.sample << " in a block of " << numSamples;

            if (e.data1 < 0 || e.data1 > 127 || e.data2 < 0 || e.data2 > 127)
                return ::testing::AssertionFailure() << "data bytes " << e.data1 << ", " << e.data2;

            auto& channel = counts[(size_t) e.channel - 1];

            // All Notes Off ends nothing here: receivers may ignore it, and a
            // DAW recording the output keeps the unmatched notes in its clip.
            if (e.isNoteOn())
                ++channel[(size_t) e.data1];
            else if (e.isNoteOff() && channel[(size_t) e.data1] > 0)
                --channel[(size_t) e.data1];
        }

        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult nothingSounds() const
    {
        for (size_t c = 0; c < counts.size(); ++c)
            for (size_t p = 0; p < 128; ++p)
                if (counts[c][p] != 0)
                    return ::testing::AssertionFailure() << "note " << p << " hangs on channel " << c + 1;

        return ::testing::AssertionSuccess();
    }

private:
    std::array<std::array<int, 128>, 16> counts {};
};

void randomChange (HeadlessProcessor& host, juce::Random& r)
{
    switch (r.nextInt (27))
    {
        case 0: case 1: case 2:
            host.press (24 + r.nextInt (90), 1 + r.nextInt (127), r.nextInt (64), 1 + r.nextInt (16));
            break;
        case 3: case 4: case 5:
            host.release (24 + r.nextInt (90), r.nextInt (64), 1 + r.nextInt (16));
            break;
        case 6: host.set (latch, r.nextBool() ? 1.0f : 0.0f); break;
        case 7: host.playHead.playing = ! host.playHead.playing; break;
        case 8: host.playHead.moveTo (r.nextInt (3000000), host.sampleRate); break;
        case 9: // a loop the host plays: 16 bars back
            host.playHead.timeInSamples -= 64 * 6000;
            host.playHead.ppqPosition -= 64.0;
            break;
        case 10: host.playHead.bpm = 40.0 + r.nextInt (200); break; // the tempo map moves on from here
        case 11: host.set (arpRate, (float) r.nextInt (15)); break;
        case 12: host.set (arpGate, 0.05f + 0.95f * r.nextFloat()); break;
        case 13: host.set (arpMode, (float) r.nextInt (16)); break;
        case 14: host.set (arpEnabled, r.nextInt (3) != 0 ? 1.0f : 0.0f); break;
        case 15: host.set (arpTies, r.nextBool() ? 1.0f : 0.0f); break;
        case 16: host.set (midiChannel, r.nextInt (4) == 0 ? 0.0f : (float) (1 + r.nextInt (16))); break;
        case 17: host.set (globalTranspose, (float) r.nextInt (5)); break;
        case 18: if (r.nextInt (4) == 0) host.processor.getEditorContext().requests.panic = true; break;
        case 19: host.set (arpArrangerEnabled, r.nextBool() ? 1.0f : 0.0f); break;
        case 20: host.set (arpSwing, r.nextFloat()); break;
        case 21: host.set (arpFreeHz, 0.1f + 49.9f * r.nextFloat()); break;
        case 22: host.set (arpOctaves, (float) (1 + r.nextInt (6))); break;
        case 23: host.set (arpInputEnabled, r.nextBool() ? 1.0f : 0.0f); break;
        case 24: host.set (autoplay, r.nextInt (4) == 0 ? 1.0f : 0.0f); break;
        case 25: if (r.nextInt (8) == 0) host.playHead.givesPpq = ! host.playHead.givesPpq; break;
        default: host.send (juce::MidiMessage::pitchWheel (1 + r.nextInt (16), r.nextInt (16384)), r.nextInt (64)); break;
    }
}
} // namespace

// Random blocks, keys, transport moves and setting changes; every note the
// plug-in starts must end by the time everything has stopped.
TEST (PlaybackSoak, NoHungNotesNoStrayEvents)
{
    for (const auto sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        SCOPED_TRACE ("sample rate " + std::to_string (sampleRate));
        HeadlessProcessor host (sampleRate, 4096);
        host.playHead.playing = true;
        host.playHead.givesPpq = true;
        juce::Random r ((juce::int64) sampleRate + soakSeed());
        SoundingNotes receiver;
        int notesSeen = 0;

        auto block = [&] (int n)
        {
            const auto events = host.process (n);
            notesSeen += (int) noteOnsOf (events).size();
            return receiver.take (events, n);
        };

        for (int i = 0; i < soakBlocks(); ++i)
        {
            if (r.nextInt (4) == 0)
                randomChange (host, r);

            const auto n = r.nextInt (10) == 0 ? 1 + r.nextInt (4096) : 1 + r.nextInt (600);
            ASSERT_TRUE (block (n)) << "block " << i;

            // The message thread falls behind now and then.
            if (r.nextInt (4) != 0)
                host.render();
        }

        // Everything lets go: keys up, Latch and Autoplay off, a channel on,
        // then the transport stops.
        host.set (latch, 0.0f);
        host.set (autoplay, 0.0f);
        host.set (midiChannel, 1.0f);

        for (int channel = 1; channel <= 16; ++channel)
            for (int note = 0; note < 128; ++note)
                host.release (note, 0, channel);

        for (int i = 0; i < 4; ++i)
        {
            ASSERT_TRUE (block (512));
            host.render();
        }

        host.playHead.playing = false;

        for (int i = 0; i < 4; ++i)
        {
            ASSERT_TRUE (block (512));
            host.render();
        }

        EXPECT_GT (notesSeen, 300);
        EXPECT_TRUE (receiver.nothingSounds());
    }
}
