#pragma once

#include <juce_core/juce_core.h>

#include <array>

// Scales as 12-bit masks (bit i = the note i semitones above the root) and
// the arithmetic between scale degrees and semitones. Pure functions, safe on
// any thread; nothing here allocates except the text helpers.

namespace ScaleIndex
{
enum : int
{
    major, minor, dorian, phrygian, lydian, mixolydian, locrian, harmonicMinor,
    melodicMinor, phrygianDominant, wholeTone, pentatonicMajor, pentatonicMinor,
    blues, chromatic, custom
};

inline constexpr int numBuiltIn = 15; // indices 0..14 come from the table
inline constexpr int numChoices = 16; // plus "Custom"
} // namespace ScaleIndex

// The working description of a scale.
struct ScaleInfo
{
    int mask = 1;        // the root is always included
    int noteCount = 1;   // set bits, 1..12
    int degreeCount = 7; // max (noteCount, 7): the length of one degree cycle

    // Set intervals ascending in 0..noteCount-1, then 12 up to and including
    // place degreeCount, so short scales are padded with the octave.
    std::array<int, 13> degrees { 0, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12, 12 };

    bool operator== (const ScaleInfo& other) const noexcept
    {
        return mask == other.mask && noteCount == other.noteCount
            && degreeCount == other.degreeCount && degrees == other.degrees;
    }

    bool operator!= (const ScaleInfo& other) const noexcept { return ! operator== (other); }
};

// Name of a built-in or custom scale choice, limited to 0..15.
juce::String scaleName (int scaleIndex);

// OR of 1 << interval over the table row (index limited to 0..14).
int scaleMask (int scaleIndex) noexcept;

ScaleInfo buildScale (int mask) noexcept;

// Index 15 plays the custom mask; a custom mask of 0 (undefined) sounds as
// natural minor.
ScaleInfo scaleFor (int scaleIndex, int customScaleMask) noexcept;

// The `root` parameter's choice (0 "Off", 1 "C" .. 12 "B", limited) as a
// pitch class, or -1 for "Off".
int rootPitchClassForChoice (int rootChoice) noexcept;

// The scale the editor shows for the current `scale` choice and custom mask.
ScaleInfo currentScaleInfo (int scaleChoice, int customScaleMask) noexcept;

// Notes in one cycle of the degree cells: 7 with the root "Off", else the
// current scale's note count.
int currentScaleSize (int rootChoice, int scaleChoice, int customScaleMask) noexcept;

// Semitones above the root of degree index n, in any octave
// (Major: 2 -> 4, 7 -> 12, 9 -> 16, -1 -> -1).
int degreeToSemitone (const ScaleInfo& scale, int degree) noexcept;

// The place 0..noteCount-1 of the pitch in the scale, or -1 when it is not in it.
int degreeOf (int pitch, int rootPitchClass, const ScaleInfo& scale) noexcept;

// Moves a pitch by n scale degrees, keeping its chromatic distance to the
// degree below it; limited to 0..127. Only for a real root (not "Off").
int shiftByDegrees (int pitch, int rootPitchClass, const ScaleInfo& scale, int degrees) noexcept;

// The semitone shift that stands in for n degrees when the root is "Off":
// n * 12 / 7, truncated toward zero.
int unkeyedDegreeShift (int degrees) noexcept;

// "C", "C#" .. "B" for any integer (taken modulo 12).
juce::String noteName (int pitchClass);

// The scale's notes from the root (max (root, 0)), blank-separated.
juce::String scaleNoteNames (const ScaleInfo& scale, int rootPitchClass);

// The text of a degree cell value: "1".."7", "O" for 8, "8".."12" for 9..13,
// empty otherwise.
juce::String degreeLabel (int cellValue);
