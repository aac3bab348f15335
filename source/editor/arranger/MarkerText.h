#pragma once

#include "model/MarkerAction.h"

#include <juce_core/juce_core.h>

// The texts the arranger views show for markers and their actions.
namespace MarkerText
{
// The position stepper's text: the rounded value v as bar "." step, both
// 1-based, without the "Bar " prefix of the position text.
juce::String barStep (double value);

// "I" .. "XII"; the index is limited to 0..11.
juce::String romanNumeral (int index);

// "+n", "\u2212n" (minus sign) or "0".
juce::String signedAmount (int amount);

// The value names a Param action of that kind offers, in paramValue order.
juce::StringArray paramValueNames (int paramKind);

// "Scene 3 (restart)", "Chord Type: 7th", "Shift +2 st", "Degree IV".
juce::String describeAction (const MarkerAction& action);
} // namespace MarkerText
