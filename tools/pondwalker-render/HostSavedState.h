#pragma once

#include <juce_core/juce_core.h>

// A project state as a JUCE host saves a VST3: a binary XML blob of
// "VST3PluginState" whose "IComponent" child holds, in JUCE's base64 (the
// decoded size, a dot, then the encoded bytes), what the plug-in wrote (its
// own state, followed by the trailer JUCE's wrapper appends, which the state
// reader ignores).
namespace HostSavedState
{
enum class Found
{
    notAHostState,
    noPluginPart,
    damagedPluginPart, // a size that is no number or more than the text holds
    pluginPart
};

// Which of these the data is; the plug-in's part goes into part.
Found pluginPart (const juce::MemoryBlock& data, juce::MemoryBlock& part);
} // namespace HostSavedState
