#include "text/ShallowJson.h"

namespace ShallowJson
{
bool nestsWithin (const juce::String& text, int maxLevels)
{
    int depth = 0;
    char quote = 0; // the quote of the string being read, or 0 outside strings

    // Every character that matters is ASCII, and UTF-8 never uses ASCII
    // bytes inside a longer sequence, so the bytes can be read one by one.
    for (auto* c = text.toRawUTF8(); *c != 0; ++c)
    {
        if (quote != 0)
        {
            if (*c == '\\' && c[1] != 0)
                ++c;
            else if (*c == quote)
                quote = 0;
        }
        else if (*c == '"' || *c == '\'')
        {
            quote = *c;
        }
        else if (*c == '{' || *c == '[')
        {
            if (++depth > maxLevels)
                return false;
        }
        else if ((*c == '}' || *c == ']') && depth > 0)
        {
            --depth;
        }
    }

    return true;
}

juce::Result parse (const juce::String& text, juce::var& result)
{
    result = juce::var();

    if (! nestsWithin (text, maxDepth))
        return juce::Result::fail ("objects and arrays nested more than " + juce::String (maxDepth) + " deep");

    return juce::JSON::parse (text, result);
}
} // namespace ShallowJson
