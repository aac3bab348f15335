#pragma once

#include "engine/ShortMidi.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

// The notes a receiver of the plug-in's output has sounding, channel by
// channel, counted from what the blocks actually sent. Whatever ends notes
// with controllers alone sends a note-off for each of these first, since
// receivers (and a DAW recording the output) may ignore All Notes Off.
// Audio thread.
class SentNotes final
{
public:
    // Counts the note-ons and note-offs of a block's final output.
    void take (const juce::MidiBuffer& output) noexcept
    {
        for (const auto metadata : output)
        {
            if (metadata.numBytes < 3)
                continue;

            const auto type = metadata.data[0] & 0xF0;
            auto& count = counts[(size_t) (metadata.data[0] & 0x0F)][(size_t) (metadata.data[1] & 0x7F)];

            if (type == 0x90 && metadata.data[2] > 0)
                count = (std::uint8_t) juce::jmin (255, count + 1);
            else if ((type == 0x80 || type == 0x90) && count > 0)
                --count;
        }
    }

    // A note-off at sample 0 for every note still sounding; afterwards
    // nothing is.
    void endAll (juce::MidiBuffer& output) noexcept
    {
        for (size_t channel = 0; channel < counts.size(); ++channel)
        {
            for (size_t pitch = 0; pitch < 128; ++pitch)
            {
                for (auto& count = counts[channel][pitch]; count > 0; --count)
                    ShortMidi::noteOff (output, (int) channel + 1, (int) pitch, 0);
            }
        }
    }

    void clear() noexcept { counts = {}; }

private:
    std::array<std::array<std::uint8_t, 128>, 16> counts {};
};
