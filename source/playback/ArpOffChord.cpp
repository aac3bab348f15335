#include "playback/ArpOffChord.h"

#include "engine/ShortMidi.h"

void ArpOffChord::attackWhole (juce::MidiBuffer& midi, const PitchList& chord, int channel, int velocity) noexcept
{
    if (chord == sounding)
        return;

    end (midi, channel);

    for (auto pitch : chord)
        ShortMidi::noteOn (midi, channel, pitch, velocity, 0);

    sounding = chord;
    startedThisBlock = chord;
}

void ArpOffChord::attackChanges (juce::MidiBuffer& midi, const PitchList& chord, int channel, int velocity) noexcept
{
    if (chord == sounding)
        return;

    for (auto pitch : sounding)
        if (! chord.contains (pitch))
            ShortMidi::noteOff (midi, channel, pitch, 0);

    for (auto pitch : chord)
    {
        if (! sounding.contains (pitch))
        {
            ShortMidi::noteOn (midi, channel, pitch, velocity, 0);
            startedThisBlock.add (pitch);
        }
    }

    sounding = chord;
}

void ArpOffChord::end (juce::MidiBuffer& midi, int channel) noexcept
{
    for (auto pitch : sounding)
        ShortMidi::noteOff (midi, channel, pitch, 0);

    sounding.clear();
}

void ArpOffChord::attackAfterMute (juce::MidiBuffer& midi, int channel) const noexcept
{
    for (auto pitch : sounding)
        if (! startedThisBlock.contains (pitch))
            ShortMidi::noteOn (midi, channel, pitch, 100, 0);
}

void ArpOffChord::forget() noexcept
{
    sounding.clear();
    startedThisBlock.clear();
}
