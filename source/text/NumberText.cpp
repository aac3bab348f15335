#include "text/NumberText.h"

#include <charconv>
#include <cmath>
#include <functional>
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

std::optional<double> parseDecimal (const juce::String& text)
{
    const auto trimmed = text.trim();
    auto s = trimmed.getCharPointer();
    auto digits = 0;

    const auto skipDigits = [&s, &digits] {
        while (s.isDigit())
        {
            ++s;
            ++digits;
        }
    };

    if (*s == '-' || *s == '+')
        ++s;

    skipDigits();

    if (*s == '.')
    {
        ++s;
        skipDigits();
    }

    if (digits == 0)
        return std::nullopt;

    if (*s == 'e' || *s == 'E')
    {
        ++s;

        if (*s == '-' || *s == '+')
            ++s;

        if (! s.isDigit())
            return std::nullopt;

        while (s.isDigit())
            ++s;
    }

    if (! s.isEmpty())
        return std::nullopt;

    const auto value = trimmed.getDoubleValue();

    if (! std::isfinite (value) || std::abs (value) > (double) std::numeric_limits<float>::max())
        return std::nullopt;

    return value;
}

juce::String formatFloat (float value)
{
    if (! std::isfinite (value))
        return "0.0";

    char text[48];
    const auto readsBack = [value] (const juce::String& written) {
        return std::equal_to<>() ((float) written.getDoubleValue(), value);
    };

    auto end = std::to_chars (std::begin (text), std::end (text), value).ptr;
    auto written = juce::String (text, (size_t) (end - text));

    // Nine significant digits give any float back, even to a reader that
    // rounds the last digit differently.
    if (! readsBack (written))
    {
        end = std::to_chars (std::begin (text), std::end (text), value, std::chars_format::general, 9).ptr;
        written = juce::String (text, (size_t) (end - text));
    }

    if (! written.containsAnyOf (".e"))
        return written + ".0";

    return written;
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
