#pragma once

#include "engine/PitchList.h"

#include <juce_audio_basics/juce_audio_basics.h>

// The chord the plug-in plays while the arpeggiator is off: which notes it
// has started, and which of them it started in the current block (a muted
// output that comes back must not attack those twice). Audio thread.
class ArpOffChord final
{
public:
    // The whole chord again whenever it differs (the arranger's chords).
    void attackWhole (juce::MidiBuffer& midi, const PitchList& chord, int channel, int velocity) noexcept;

    // Only the notes that changed (the live chord).
    void attackChanges (juce::MidiBuffer& midi, const PitchList& chord, int channel, int velocity) noexcept;

    // A note-off at sample 0 for every note; then nothing sounds.
    void end (juce::MidiBuffer& midi, int channel) noexcept;

    // The output was muted and is back: attacks the notes again that this
    // block has not just started.
    void attackAfterMute (juce::MidiBuffer& midi, int channel) const noexcept;

    // End of every block.
    void endBlock() noexcept { startedThisBlock.clear(); }

    // prepareToPlay and Panic: forgets the notes without ending them.
    void forget() noexcept;

    bool isSounding() const noexcept { return ! sounding.isEmpty(); }

private:
    PitchList sounding;
    PitchList startedThisBlock;
};
