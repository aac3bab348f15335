#pragma once

#include <juce_core/juce_core.h>

// Conversions of JSON values the way juce::var converts them (a string "3"
// gives 3, a bool 0/1, an object 0), except that out-of-range and
// non-finite numbers give defined results instead of undefined behaviour.
namespace VarNumbers
{
// Doubles truncate toward zero and saturate at the int range; NaN gives 0.
int toInt (const juce::var& value);

bool toBool (const juce::var& value);

// NaN, infinities and values beyond the float range give the fallback.
double toFiniteDouble (const juce::var& value, double fallback) noexcept;
} // namespace VarNumbers
