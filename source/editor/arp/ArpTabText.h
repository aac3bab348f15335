#pragma once

#include "generators/EditFeedback.h"

// The texts and description keys the Arp tab's controls post.
namespace ArpTabText
{
// Parameter ID + "." + the choice name in lower case, blanks as "-".
juce::String choiceKey (const juce::String& parameterId, const juce::String& choiceName);

// label + ": " + item, keyed by the choice.
EditFeedback choiceFeedback (const juce::String& label, const juce::String& parameterId, const juce::String& item);

EditFeedback onOffFeedback (const juce::String& label, bool on, const juce::String& key);

// "Scope: " + the item text without its leading "+ ".
EditFeedback scopeFeedback (const juce::String& itemText);

// "Free: 2.0 Hz", the Rate menu's action item, from the free rate's
// parameter text.
juce::String freeRateItemText (const juce::String& hzText);

// "Rate: 2.0 Hz".
EditFeedback freeRateFeedback (const juce::String& hzText);
} // namespace ArpTabText
