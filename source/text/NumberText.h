#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

// Number parsing shared by the state and preset loaders. Loaded documents
// come from hosts and files, so every conversion here is defined for any
// input: no overflow, no NaN handed on.
namespace NumberText
{
using Row = std::array<int, 16>;

// The integer prefix of a text as String::getIntValue reads it (leading
// blanks, an optional '-', digits), wrapping like it does but without its
// signed overflow on extreme values.
int parseInt (const juce::String& text) noexcept;

// The number in a text, or the fallback when it is not finite or does not
// fit a float.
double parseFiniteDouble (const juce::String& text, double fallback) noexcept;

// A finite double limited to the float range, or the fallback.
double finiteOrFallback (double value, double fallback) noexcept;

// The number a whole text spells as a decimal (blanks around it, a sign,
// digits with an optional point, an optional exponent), finite and within
// the float range; nothing for anything else ("abc", "", "0x10", "1e999").
std::optional<double> parseDecimal (const juce::String& text);

// The shortest text that reads back as exactly this float through JUCE's
// own reader, with ".0" after a whole number as JUCE writes it: reading
// and writing it again gives the same text, whatever JUCE's own float
// formatting does.
juce::String formatFloat (float value);

// The first 16 comma-separated tokens as ints; the tail beyond the tokens
// keeps the fill value.
Row parseRow (const juce::String& text, int fill);

// 16 ints joined by "," without spaces.
juce::String formatRow (const Row& row);
} // namespace NumberText
