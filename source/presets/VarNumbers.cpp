#include "presets/VarNumbers.h"

#include "text/NumberText.h"

#include <cmath>
#include <limits>

namespace VarNumbers
{
namespace
{
int saturatingInt (double value) noexcept
{
    if (std::isnan (value))
        return 0;

    if (value >= (double) std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();

    if (value <= (double) std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();

    return (int) value;
}
} // namespace

int toInt (const juce::var& value)
{
    if (value.isDouble())
        return saturatingInt ((double) value);

    if (value.isString())
        return NumberText::parseInt (value.toString());

    return (int) value;
}

bool toBool (const juce::var& value)
{
    if (value.isString())
    {
        const auto text = value.toString();
        const auto trimmed = text.trim();
        return NumberText::parseInt (text) != 0 || trimmed.equalsIgnoreCase ("true") || trimmed.equalsIgnoreCase ("yes");
    }

    return (bool) value;
}

double toFiniteDouble (const juce::var& value, double fallback) noexcept
{
    return NumberText::finiteOrFallback ((double) value, fallback);
}
} // namespace VarNumbers
