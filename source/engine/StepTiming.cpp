#include "engine/StepTiming.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cmath>

namespace StepTiming
{
double stepLength (int rate) noexcept
{
    static constexpr std::array<double, numSyncedRates> quarterNotes {
        0.125, 0.167, 0.1875, 0.25, 0.333, 0.375, 0.5, 0.667, 0.75, 1.0, 1.5, 2.0, 3.0, 4.0
    };

    if (rate == freeRate)
        return 1.0;

    // The table counts quarter notes, so index 3 gives 0.25 * 4 = 1 step.
    return quarterNotes[(size_t) juce::jlimit (0, numSyncedRates - 1, rate)] * 4.0;
}

double noteLength (double step, float gate) noexcept
{
    return step >= 1.0 ? step * (double) juce::jlimit (0.05f, 1.0f, gate) : step;
}

double displayLength (double step, float gate) noexcept
{
    return step >= 2.0 ? step * (double) juce::jlimit (0.05f, 1.0f, gate) : step;
}

double swingPosition (double position, double swing) noexcept
{
    const auto w = juce::jlimit (0.0, 1.0, swing);
    const auto whole = std::floor (position);
    const auto fraction = position - whole;

    // Half a whole step is exact, and whole again only for an even step
    // (negative and very large positions too), without fmod's division in
    // every block.
    const auto half = whole * 0.5;

    if (! (std::floor (half) < half))
        return whole + (1.0 + w / 2.0) * fraction;

    return whole + w / 2.0 + (1.0 - w / 2.0) * fraction;
}
} // namespace StepTiming
