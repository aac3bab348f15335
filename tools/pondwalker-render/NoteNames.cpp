#include "NoteNames.h"

#include <algorithm>

namespace
{
std::optional<int> parseDigits (const juce::String& text)
{
    if (text.isEmpty() || text.length() > 3 || ! text.containsOnly ("0123456789"))
        return std::nullopt;

    return text.getIntValue();
}

std::optional<int> pitchClassOfLetter (juce::juce_wchar letter)
{
    switch (juce::CharacterFunctions::toUpperCase (letter))
    {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default:  return std::nullopt;
    }
}
} // namespace

std::optional<int> NoteNames::parseNote (const juce::String& text)
{
    const auto token = text.trim();

    if (const auto number = parseDigits (token))
        return *number <= 127 ? number : std::nullopt;

    const auto pitchClass = pitchClassOfLetter (token[0]);

    if (! pitchClass)
        return std::nullopt;

    int semitones = *pitchClass;
    int index = 1;

    for (; index < token.length() && (token[index] == '#' || token[index] == 'b'); ++index)
        semitones += token[index] == '#' ? 1 : -1;

    auto octaveText = token.substring (index);
    const auto negative = octaveText.startsWithChar ('-');

    if (negative)
        octaveText = octaveText.substring (1);

    const auto octave = parseDigits (octaveText);

    if (! octave || *octave > 9)
        return std::nullopt;

    const auto note = ((negative ? -*octave : *octave) + 1) * 12 + semitones;

    if (note < 0 || note > 127)
        return std::nullopt;

    return note;
}

std::vector<int> NoteNames::parseList (const juce::String& text, juce::String& badToken)
{
    badToken = {};
    juce::StringArray tokens;

    // An empty entry ("C4,,E4") is a typo worth reporting, not a silent gap.
    for (const auto& part : juce::StringArray::fromTokens (text, ",", ""))
    {
        if (part.trim().isEmpty())
            return {};

        tokens.addTokens (part, " \t", "");
    }

    tokens.removeEmptyStrings();
    std::vector<int> notes;

    for (const auto& token : tokens)
    {
        const auto note = parseNote (token);

        if (! note)
        {
            badToken = token;
            return {};
        }

        notes.push_back (*note);
    }

    std::sort (notes.begin(), notes.end());
    notes.erase (std::unique (notes.begin(), notes.end()), notes.end());
    return notes;
}
