#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 39 host parameters of the parameter table, in host index order, each
// declaring the value a new instance starts from as its default, and in the
// VST3 build the bypass after them. Built once by the processor.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
