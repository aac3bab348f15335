#include "synth/PluckControls.h"

#include <cmath>

namespace
{
// A modulation value of 0..1 becomes a factor of 1/4 .. 4 around its neutral 0.5.
double modulationScale (float mod) noexcept
{
    return std::exp2 ((static_cast<double> (juce::jlimit (0.0f, 1.0f, mod)) - 0.5) * 4.0);
}

float modulationOffset (float mod) noexcept
{
    return juce::jlimit (0.0f, 1.0f, mod) - 0.5f;
}
} // namespace

float pluckCharacter (const PluckControls& controls) noexcept
{
    return juce::jlimit (0.0f, 1.0f, controls.character + modulationOffset (controls.characterMod));
}

double pluckAmpDecaySeconds (const PluckControls& controls) noexcept
{
    return juce::jlimit (0.01, 4.0, static_cast<double> (controls.ampDecay) * modulationScale (controls.decayMod));
}

PluckFilterSettings computePluckFilter (const PluckControls& controls, double sampleRate) noexcept
{
    const auto maxCutoff = sampleRate > 0.0 ? sampleRate * 0.45 : 18000.0;
    const auto base = juce::jlimit (20.0, maxCutoff,
                                    static_cast<double> (controls.cutoff) * modulationScale (controls.cutoffMod));
    const auto envAmount = juce::jlimit (0.0f, 1.0f, controls.envAmount + modulationOffset (controls.envAmountMod));
    const auto peak = juce::jlimit (base, maxCutoff, base * std::exp2 (static_cast<double> (envAmount) * 5.0));
    const auto c = pluckCharacter (controls);

    PluckFilterSettings settings;
    settings.baseCutoff = base;
    settings.peakCutoff = peak;
    settings.resonance = static_cast<double> (c) * 5.5 + 1.0;
    settings.mainWeight = 0.45f + c * 0.45f;
    settings.crossWeight = 0.45f - c * 0.45f;
    return settings;
}
