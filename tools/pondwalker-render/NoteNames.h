#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// Note lists as musicians type them on a command line.
namespace NoteNames
{
// One note: a MIDI number 0..127, or a name made of a letter A..G, any
// number of '#' or 'b', and an octave, with middle C = C4 = 60 (so C-1 is
// 0 and G9 is 127). Case does not matter for the letter.
std::optional<int> parseNote (const juce::String& text);

// Notes separated by commas or blanks, ascending and without repeats.
// Returns an empty list and sets badToken to the first part that is not a
// note (left empty when the list or one of its comma-separated entries is
// empty).
std::vector<int> parseList (const juce::String& text, juce::String& badToken);
} // namespace NoteNames
