#pragma once

#include <juce_core/juce_core.h>

// The choice texts of the parameters; index = plain value.
namespace ParamChoices
{
juce::StringArray arpModes();
juce::StringArray rates();
juce::StringArray chordRowTypes();
juce::StringArray bassOptions();
juce::StringArray chordTypes();
juce::StringArray voicings();
juce::StringArray roots();
juce::StringArray scales();
juce::StringArray randomizeScopes();
juce::StringArray oneToSixteen();
juce::StringArray velocityModes();
juce::StringArray transposeChoices();
juce::StringArray midiChannels();
juce::StringArray themes();
} // namespace ParamChoices
