#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The values the pluck voices read whenever they start a note or render a
// block. AuditionSynth owns the one instance and refreshes it at the start of
// every rendered block; the voices hold a const reference. Audio thread only.
struct PluckControls
{
    float cutoff = 920.0f;     // Hz
    float character = 0.3f;    // 0..1
    float envAmount = 0.4f;    // 0..1
    float ampDecay = 0.15f;    // seconds

    // Controller-driven offsets, 0..1 with 0.5 as neutral.
    float cutoffMod = 0.5f;
    float decayMod = 0.5f;
    float characterMod = 0.5f;
    float envAmountMod = 0.5f;

    // 1 while the arp is off, so a held chord sustains instead of plucking.
    float sustainMode = 0.0f;
};

// The filter shape derived from the controls at a note start or block start.
struct PluckFilterSettings
{
    double baseCutoff = 920.0;
    double peakCutoff = 920.0;
    double resonance = 1.0;
    float mainWeight = 0.45f;
    float crossWeight = 0.45f;
};

float pluckCharacter (const PluckControls& controls) noexcept;
double pluckAmpDecaySeconds (const PluckControls& controls) noexcept;
PluckFilterSettings computePluckFilter (const PluckControls& controls, double sampleRate) noexcept;
