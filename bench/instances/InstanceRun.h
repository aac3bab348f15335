#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The run the instance benchmark measures, and the worst factory pattern is
// chosen over: blocks of 512 samples at 48 kHz from a host playing at
// 120 bpm from the start, with its position in samples, seconds and
// quarter notes.
namespace InstanceRun
{
inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 512;
inline constexpr int blocks = 3000;

struct PlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeInSamples (timeInSamples);
        info.setTimeInSeconds ((double) timeInSamples / sampleRate);
        info.setPpqPosition ((double) timeInSamples / sampleRate * 2.0);
        return info;
    }

    juce::int64 timeInSamples = 0;
};

// Plays the run through a prepared processor, C E G held from the first
// block on; returns the MIDI events it sent.
inline long play (juce::AudioProcessor& processor)
{
    PlayHead playHead;
    processor.setPlayHead (&playHead);
    juce::AudioBuffer<float> audio (processor.getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1 << 16);
    long events = 0;

    for (int block = 0; block < blocks; ++block)
    {
        midi.clear();

        if (block == 0)
            for (const auto key : { 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);

        processor.processBlock (audio, midi);
        events += midi.getNumEvents();
        playHead.timeInSamples += blockSize;
    }

    processor.setPlayHead (nullptr);
    return events;
}
} // namespace InstanceRun
