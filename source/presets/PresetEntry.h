#pragma once

#include <juce_core/juce_core.h>

// One element of the preset list.
struct PresetEntry
{
    bool isFactory = false;
    juce::String id;
    juce::String name;
    juce::String description;
    juce::var data; // the whole preset object as read or captured
};
