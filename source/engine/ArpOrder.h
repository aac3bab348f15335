#pragma once

#include "engine/PitchList.h"

#include <juce_core/juce_core.h>

// The order in which the arpeggiator walks a chord spread over several
// octaves. Pure apart from the cursor the caller owns and, for "Random", the
// generator it passes in. Does not allocate.

namespace ArpMode // `arpmode`
{
enum : int
{
    up, down, upDown, downUp, converge, diverge, thirds, skip, pedal, thumb,
    spiral, addOne, doubleUp, stutter, random, asPlayed
};

inline constexpr int numChoices = 16;
} // namespace ArpMode

// Where the arp stands in its order; a plain value copied by the caller.
struct ArpCursor
{
    int noteIndex = 0;
    int octaveIndex = 0;
    int counter = 0;
    int addOneLength = 0;
    bool ascending = true;

    bool operator== (const ArpCursor& other) const noexcept
    {
        return noteIndex == other.noteIndex && octaveIndex == other.octaveIndex
            && counter == other.counter && addOneLength == other.addOneLength
            && ascending == other.ascending;
    }

    bool operator!= (const ArpCursor& other) const noexcept { return ! operator== (other); }
};

void resetCursor (ArpCursor& cursor) noexcept;

// The next pitch of the order over chord (ascending) in `octaves` octaves
// (1..6; more are limited to 6), limited to 0..127, and advances the cursor.
// Returns -1 and leaves the cursor alone when the chord is empty or octaves
// is below 1. When chordIndex is given it receives the index of the chosen
// chord note. "Random" draws random.nextInt (positions) once per call.
int nextArpNote (ArpCursor& cursor, const int* chord, int chordSize, int mode, int octaves,
                 juce::Random& random, int* chordIndex = nullptr) noexcept;

inline int nextArpNote (ArpCursor& cursor, const PitchList& chord, int mode, int octaves,
                        juce::Random& random, int* chordIndex = nullptr) noexcept
{
    return nextArpNote (cursor, chord.data(), chord.size(), mode, octaves, random, chordIndex);
}

// The seed of the generator created at the start of every rendered stretch.
inline constexpr juce::int64 arpRandomSeed = 42;
