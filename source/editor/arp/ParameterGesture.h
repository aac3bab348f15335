#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// Writes a plain value as one complete gesture, so the host records a
// single automation step and the edit history one edit. Message thread.
inline void setParameterAsGesture (juce::AudioProcessorValueTreeState& parameters, const char* id, float plainValue)
{
    if (auto* parameter = parameters.getParameter (id))
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
        parameter->endChangeGesture();
    }
}
