#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <string>
#include <vector>

// Reads a written MIDI file back through JUCE's parser and lists every
// event of a track as text ("1860 on 60 100", "1920 off 60", "360 cc 74 127",
// "0 tempo 500000", "1920 end"), so a test failure shows the whole track.
namespace MidiReadBack
{
inline juce::MemoryBlock toBytes (const juce::MidiFile& file)
{
    juce::MemoryOutputStream stream;
    file.writeTo (stream, 1);
    return stream.getMemoryBlock();
}

inline juce::MidiFile parse (const juce::MemoryBlock& bytes)
{
    juce::MemoryInputStream stream (bytes, false);
    juce::MidiFile file;
    file.readFrom (stream, false);
    return file;
}

inline std::string describe (const juce::MidiMessage& m)
{
    const auto tick = std::to_string (juce::roundToInt (m.getTimeStamp())) + " ";

    if (m.isNoteOn())
        return tick + "on " + std::to_string (m.getNoteNumber()) + " " + std::to_string ((int) m.getVelocity());
    if (m.isNoteOff())
        return tick + "off " + std::to_string (m.getNoteNumber());
    if (m.isController())
        return tick + "cc " + std::to_string (m.getControllerNumber()) + " " + std::to_string (m.getControllerValue());
    if (m.isTempoMetaEvent())
    {
        const auto* data = m.getMetaEventData();
        return tick + "tempo " + std::to_string ((data[0] << 16) | (data[1] << 8) | data[2]);
    }
    if (m.isEndOfTrackMetaEvent())
        return tick + "end";

    return tick + "other";
}

inline std::vector<std::string> events (const juce::MidiFile& file, int track)
{
    std::vector<std::string> result;

    if (const auto* sequence = file.getTrack (track))
        for (const auto* holder : *sequence)
            result.push_back (describe (holder->message));

    return result;
}
} // namespace MidiReadBack
