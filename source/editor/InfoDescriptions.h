#pragma once

#include <juce_core/juce_core.h>

// The one-sentence description the info bar appends to a message with this
// key; empty for the empty key and for a key the table lacks. Any thread:
// the table is built once, on the first lookup.
juce::String describe (const juce::String& key);

// Every key of the table, for tests and accessibility checks.
juce::StringArray describedKeys();
