#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// Three-byte channel messages written straight into a MidiBuffer, so that no
// MidiMessage is built on the audio thread. Channels are limited to 1..16
// and data bytes to 0..127.
namespace ShortMidi
{
inline void add (juce::MidiBuffer& output, int status, int channel, int data1, int data2, int sample) noexcept
{
    const juce::uint8 bytes[] { (juce::uint8) (status | (juce::jlimit (1, 16, channel) - 1)),
                                (juce::uint8) juce::jlimit (0, 127, data1),
                                (juce::uint8) juce::jlimit (0, 127, data2) };
    output.addEvent (bytes, 3, sample);
}

inline void noteOn (juce::MidiBuffer& output, int channel, int pitch, int velocity, int sample) noexcept
{
    add (output, 0x90, channel, pitch, juce::jlimit (1, 127, velocity), sample);
}

inline void noteOff (juce::MidiBuffer& output, int channel, int pitch, int sample) noexcept
{
    add (output, 0x80, channel, pitch, 0, sample);
}

inline void controller (juce::MidiBuffer& output, int channel, int number, int value, int sample) noexcept
{
    add (output, 0xB0, channel, number, value, sample);
}

// All Notes Off, then All Sound Off: what a panic or a muted output sends
// after its own note-offs, for whatever the receiver still holds.
inline void silenceChannel (juce::MidiBuffer& output, int channel, int sample) noexcept
{
    controller (output, channel, 123, 0, sample);
    controller (output, channel, 120, 0, sample);
}
} // namespace ShortMidi
