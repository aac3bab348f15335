#include "editor/arp/ArpTabText.h"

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

EditFeedback scopeFeedback (const juce::String& itemText)
{
    return { "Scope: " + (itemText.startsWith ("+ ") ? itemText.substring (2) : itemText), "action.randomize_mode_arp" };
}

juce::String freeRateItemText (const juce::String& hzText)
{
    return "Free: " + hzText;
}

EditFeedback freeRateFeedback (const juce::String& hzText)
{
    return { "Rate: " + hzText, "arprate.free" };
}
} // namespace ArpTabText
