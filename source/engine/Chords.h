#pragma once

#include "engine/PitchList.h"
#include "engine/Scales.h"

// Chords built from one played note (the Input panel), voicings of a held
// set, and the Chord row's own chords. Pure functions of their arguments,
// except that the "Auto" voicing remembers the previous chord in a list the
// caller owns. Nothing here allocates, so the live chord can be built on the
// audio thread. Every returned pitch is limited to 0..127.

namespace ChordType // `arpchordtype`
{
enum : int { off, root, octave, power, triad, seventh, sus4, sus2, ninth, eleventh };
inline constexpr int numChoices = 10;
} // namespace ChordType

namespace Voicing // `arpvoicing`
{
enum : int { close, open, drop1, drop2, drop3, wide, automatic };
inline constexpr int numChoices = 7;
} // namespace Voicing

namespace BassOption // `arpaddbass`
{
enum : int { none, addBass, twoBass, fifthBelow, rootAndFifth, pedal };
inline constexpr int numChoices = 6;
} // namespace BassOption

namespace ChordRowType // `arpchordrowtype`
{
enum : int { matchChordType, octave, power, triad, triadPlusBass, open, openPlusBass,
             firstInversion, secondInversion };
inline constexpr int numChoices = 9;
} // namespace ChordRowType

// The per-scene chord settings the note source reads (plain parameter values).
struct ChordSettings
{
    int chordType = ChordType::triad; // `arpchordtype`
    int voicing = Voicing::close;     // `arpvoicing`
    int bass = BassOption::none;      // `arpaddbass`
    int octave = 0;                   // `arpoctave`, -2..2
    bool inputEnabled = true;         // `arpinputenabled`
};

// The Input panel chord of one note, ascending and distinct. rootPitchClass
// is -1 for root "Off". previousChord is the "Auto" voicing memory: read and,
// with voicing "Auto", replaced by the chord before its bass notes.
PitchList buildChord (int note, int chordType, int voicing, int bass, int rootPitchClass,
                      const ScaleInfo& scale, PitchList& previousChord) noexcept;

// The chord used when Input is off: the held notes themselves, voiced,
// ascending and distinct.
PitchList voiceHeldNotes (const PitchList& heldNotes, int voicing, PitchList& previousChord) noexcept;

// The Chord row's chord for chord-row types 1..8 (0 "Match Chord Type" is the
// caller's business; other values give the triad). In the type's order, not
// sorted, not de-duplicated.
PitchList buildChordRowChord (int note, int chordRowType, int rootPitchClass, const ScaleInfo& scale) noexcept;
