#include "generators/Spice.h"

namespace Spice
{
bool isDanger (double value) noexcept
{
    // The tolerance keeps 0.8 stored as a float (a hair above 0.8) calm.
    return value > 0.8 + 1.0e-6;
}

EditFeedback feedback (double value)
{
    const auto percent = juce::roundToInt (value * 100.0);
    return { "Spice: " + juce::String (percent) + "%", percent < 81 ? "arpspice" : "arpspice.danger" };
}
} // namespace Spice
