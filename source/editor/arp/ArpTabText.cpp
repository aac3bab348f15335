#include "editor/arp/ArpTabText.h"

#include "editor/arp/LaneDestinations.h"

namespace ArpTabText
{
juce::String choiceKey (const juce::String& parameterId, const juce::String& choiceName)
{
    return parameterId + "." + choiceName.toLowerCase().replaceCharacter (' ', '-');
}

EditFeedback choiceFeedback (const juce::String& label, const juce::String& parameterId, const juce::String& item)
{
    return { label + ": " + item, choiceKey (parameterId, item) };
}

EditFeedback onOffFeedback (const juce::String& label, bool on, const juce::String& key)
{
    return { label + (on ? ": On" : ": Off"), key };
}

juce::String signedNumber (int value)
{
    return (value > 0 ? "+" : "") + juce::String (value);
}

EditFeedback scopeFeedback (const juce::String& itemText)
{
    return { "Scope: " + (itemText.startsWith ("+ ") ? itemText.substring (2) : itemText), "action.randomize_mode_arp" };
}

juce::String freeRateItemText (float hz)
{
    return "Free: " + juce::String (hz, 1) + " Hz";
}

EditFeedback freeRateFeedback (float hz)
{
    return { "Rate: " + juce::String (hz, 1) + " Hz", "arprate.free" };
}

EditFeedback laneDestinationFeedback (int lane, int destination)
{
    const auto prefix = "Modulation Lane " + juce::String (lane + 1) + ": ";

    for (const auto& entry : laneDestinations)
        if (entry.destination == destination)
            return { prefix + entry.feedbackName, juce::String ("arpcclanenumber.") + entry.keySuffix };

    return { prefix + "CC" + juce::String (destination), "arpcclanenumber.custom" };
}
} // namespace ArpTabText
