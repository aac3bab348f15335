#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 39 host parameters, in host index order. Built once by the processor.
juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
