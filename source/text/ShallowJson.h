#pragma once

#include <juce_core/juce_core.h>

// JSON from outside (the user's preset file, a preset file handed to the
// renderer) for JUCE's parser, which recurses once per nesting level: a file
// nested some thousands of levels deep overflows the stack of the thread
// that reads it, and host threads are often small. A preset list nests seven
// levels, so text nested deeper than maxDepth is refused before JUCE's
// parser sees it.
namespace ShallowJson
{
inline constexpr int maxDepth = 32;

// Whether no object or array in the text opens more than maxLevels deep,
// with strings read as JUCE's parser reads them (double or single quotes,
// a backslash escaping the next character). Text that is no JSON may pass;
// the parser refuses it.
bool nestsWithin (const juce::String& text, int maxLevels);

// juce::JSON::parse, failing for text nested deeper than maxDepth.
juce::Result parse (const juce::String& text, juce::var& result);
} // namespace ShallowJson
