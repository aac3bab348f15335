#pragma once

#include <juce_core/juce_core.h>

#include <array>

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

// The first 16 comma-separated tokens as ints; the tail beyond the tokens
// keeps the fill value.
Row parseRow (const juce::String& text, int fill);

// 16 ints joined by "," without spaces.
juce::String formatRow (const Row& row);
} // namespace NumberText
