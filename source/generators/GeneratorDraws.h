#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

// The draws and Spice curves the scene, grid and lane generators share.
namespace PatternGenerator::Draws
{
inline float limitSpice (float spice) noexcept
{
    return juce::jlimit (0.0f, 1.0f, spice);
}

inline double draw (juce::Random& random)
{
    return (double) random.nextFloat();
}

// Position of Spice between the calm and mid tables (up to 0.5) or between
// the mid and spicy tables (above).
inline double blendPosition (float spice) noexcept
{
    const auto s = (double) spice;
    return s <= 0.5 ? juce::jlimit (0.0, 1.0, 2.0 * s) : juce::jlimit (0.0, 1.0, 2.0 * (s - 0.5));
}

template <size_t N>
std::array<int, N> blendWeights (const std::array<int, N>& calm, const std::array<int, N>& mid,
                                 const std::array<int, N>& spicy, float spice)
{
    const auto t = blendPosition (spice);
    const auto& from = spice <= 0.5f ? calm : mid;
    const auto& to = spice <= 0.5f ? mid : spicy;

    std::array<int, N> weights {};

    for (size_t i = 0; i < N; ++i)
        weights[i] = juce::roundToInt ((double) from[i] * (1.0 - t) + (double) to[i] * t);

    return weights;
}

// The spicy end of the tail change, accent and voice-swap chances.
inline double tailAmount (float s) noexcept
{
    if (s <= 0.1f)
        return 0.0;

    if (s >= 0.2f)
        return 1.0;

    return std::sqrt (((double) s - 0.1) / 0.1);
}
} // namespace PatternGenerator::Draws
