#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

// The choice texts of the choice parameters; index = plain value. Their
// lengths are the choice counts every reader of an index relies on.
namespace ParamChoices
{
inline constexpr const char* arpModes[] = {
    "Up", "Down", "Up-Down", "Down-Up", "Converge", "Diverge", "Thirds", "Skip",
    "Pedal", "Thumb", "Spiral", "Add One", "Double", "Stutter", "Random", "As Played"
};

// The last entry switches the song to the free rate in Hz; the others are
// tempo-synced.
inline constexpr const char* rates[] = {
    "1/32", "1/16T", "1/32.", "1/16", "1/8T", "1/16.", "1/8", "1/4T",
    "1/8.", "1/4", "1/4.", "1/2", "1/2.", "1/1", "Free"
};

inline constexpr const char* chordRowTypes[] = {
    "Match Chord Type", "Octave", "Power", "Triad", "Triad + Bass", "Open", "Open + Bass", "1st Inv", "2nd Inv"
};

inline constexpr const char* bassOptions[] = { "None", "Add bass", "Two bass", "Fifth below", "Root+Fifth", "Pedal" };

inline constexpr const char* chordTypes[] = { "Off", "Root", "Octave", "Power", "Triad", "7th", "Sus4", "Sus2", "9th", "11th" };

inline constexpr const char* voicings[] = { "Close", "Open", "Drop 1", "Drop 2", "Drop 3", "Wide", "Auto" };

inline constexpr const char* roots[] = { "Off", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };

inline constexpr const char* scales[] = {
    "Major", "Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Locrian", "Harmonic Minor",
    "Melodic Minor", "Phrygian Dominant", "Whole Tone", "Pentatonic Major", "Pentatonic Minor",
    "Blues", "Chromatic", "Custom"
};

inline constexpr const char* randomizeScopes[] = {
    "Everything", "Step Grid", "+ Input and Arp", "+ Modulation", "+ Swing", "+ Root and Scale",
    "Step Grid Only", "Input only", "Arp only", "Modulation only", "Swing only", "Root and Scale only"
};

inline constexpr const char* oneToSixteen[] = { "1", "2", "3", "4", "5", "6", "7", "8",
                                                "9", "10", "11", "12", "13", "14", "15", "16" };

inline constexpr const char* velocityModes[] = { "Input", "Fixed" };

inline constexpr const char* transposeChoices[] = { "+2 oct", "+1 oct", "0", "-1 oct", "-2 oct" };

inline constexpr const char* midiChannels[] = { "Off", "1", "2", "3", "4", "5", "6", "7", "8",
                                                "9", "10", "11", "12", "13", "14", "15", "16" };

inline constexpr const char* themes[] = { "Light", "Dark" };

// A list as the menus and value texts take it.
template <size_t numTexts>
juce::StringArray asStringArray (const char* const (&texts)[numTexts])
{
    return juce::StringArray (texts, (int) numTexts);
}
} // namespace ParamChoices
