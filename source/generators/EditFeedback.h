#pragma once

#include <juce_core/juce_core.h>

// What an edit reports to the info bar: the message and its description key.
struct EditFeedback
{
    juce::String text;
    juce::String key;

    bool operator== (const EditFeedback& other) const { return text == other.text && key == other.key; }
    bool operator!= (const EditFeedback& other) const { return ! (*this == other); }
};
