#include "text/NumberText.h"

#include <cmath>
#include <limits>

namespace NumberText
{
int parseInt (const juce::String& text) noexcept
{
    auto s = text.getCharPointer().findEndOfWhitespace();
    const auto negative = *s == '-';

    if (negative)
        ++s;

    juce::uint32 value = 0;

    for (;;)
    {
        const auto c = s.getAndAdvance();

        if (c < '0' || c > '9')
            break;

        value = value * 10u + (juce::uint32) (c - '0');
    }

    if (negative)
        value = 0u - value;

    // Two's complement reinterpretation, as the wrapping reader it mirrors.
    return value <= (juce::uint32) std::numeric_limits<int>::max()
               ? (int) value
               : -(int) (~value) - 1;
}

double finiteOrFallback (double value, double fallback) noexcept
{
    if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
        return fallback;

    return value;
}

double parseFiniteDouble (const juce::String& text, double fallback) noexcept
{
    return finiteOrFallback (text.getDoubleValue(), fallback);
}

Row parseRow (const juce::String& text, int fill)
{
    Row row;
    row.fill (fill);

    const auto tokens = juce::StringArray::fromTokens (text, ",", "");
    const auto count = juce::jmin (tokens.size(), (int) row.size());

    for (int i = 0; i < count; ++i)
        row[(size_t) i] = parseInt (tokens[i]);

    return row;
}

juce::String formatRow (const Row& row)
{
    juce::String text;
    text.preallocateBytes (64);

    for (size_t i = 0; i < row.size(); ++i)
    {
        if (i > 0)
            text << ",";

        text << row[i];
    }

    return text;
}
} // namespace NumberText
