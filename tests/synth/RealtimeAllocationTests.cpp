#include "AllocationCounter.h"
#include "synth/AuditionSynth.h"

#include <gtest/gtest.h>

#include <iterator>
#include <vector>

namespace
{
struct Block
{
    int size;
    juce::MidiBuffer midi;
    AuditionSynth::Settings settings;
};

// A varied run: dense chords with voice stealing, every synth controller, more
// events in one block than one Synthesiser pass takes, sysex, blocks far larger
// than prepared, tempo and space changes, and switching off until the reset.
std::vector<Block> makeRun()
{
    const int sizes[] = { 512, 1, 64, 8192, 480, 4096, 300, 8192, 512, 2048, 7, 5000 };
    const juce::uint8 sysex[64] = { 0xf0, 0x7d };

    std::vector<Block> run;

    for (int b = 0; b < 240; ++b)
    {
        Block block;
        block.size = sizes[static_cast<size_t> (b) % std::size (sizes)];
        block.settings.enabled = (b / 40) % 2 == 0;
        block.settings.arpOn = (b / 15) % 2 == 0;
        block.settings.space = static_cast<float> (b % 5) / 4.0f;
        block.settings.bpm = 20.0 + 7.0 * (b % 41);
        block.settings.cutoff = b % 3 == 0 ? 80.0f : 18000.0f;
        block.settings.character = static_cast<float> (b % 2);

        const auto at = [&block] (int position) { return position % block.size; };

        if (b % 4 == 0)
            for (int i = 0; i < 20; ++i)
                block.midi.addEvent (juce::MidiMessage::noteOn (1 + i % 3, 30 + (i * 7 + b) % 90, 0.8f), at (i * 37));

        if (b % 4 == 2)
            for (int note = 0; note < 128; ++note)
                block.midi.addEvent (juce::MidiMessage::noteOff (1 + note % 3, note), at (note * 11));

        for (const auto number : { 70, 71, 74, 75, 20, 64 })
            block.midi.addEvent (juce::MidiMessage::controllerEvent (1, number, (b * 13 + number) % 128), at (b));

        if (b % 9 == 0)
            for (int i = 0; i < 600; ++i)
                block.midi.addEvent (juce::MidiMessage::controllerEvent (2, 74, i % 128), at (i));

        block.midi.addEvent (sysex, sizeof (sysex), at (3));
        block.midi.addEvent (juce::MidiMessage::pitchWheel (1, b * 50 % 16384), at (5));

        if (b % 30 == 29)
            block.midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);

        run.push_back (std::move (block));
    }

    return run;
}
} // namespace

TEST (AuditionSynthRealtime, RenderingNeverAllocates)
{
    AuditionSynth synth;
    synth.prepare (48000.0, 512);

    const auto run = makeRun();
    std::vector<float> left (8192), right (8192);
    float* const channels[] = { left.data(), right.data() };

    AllocationCounter::Scope rendering;

    for (size_t b = 0; b < run.size(); ++b)
    {
        juce::AudioBuffer<float> buffer (channels, 2, run[b].size);
        buffer.clear();

        if (b % 50 == 49)
            synth.resetModulation();

        if (b % 70 == 69)
            synth.stopAllVoices();

        synth.render (buffer, run[b].midi, run[b].settings);
    }

    EXPECT_EQ (rendering.count(), 0);

    // The counter itself must be live, or the check above proves nothing. It is
    // shown by the synth's own allocations (a larger sample rate grows the echo
    // lines), which the optimiser cannot remove the way it may remove a test's
    // new and delete of its own.
    AllocationCounter::Scope preparing;
    synth.prepare (96000.0, 512);
    EXPECT_GT (preparing.count(), 0);
}
