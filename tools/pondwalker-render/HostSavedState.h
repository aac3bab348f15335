#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// A project state as a JUCE host saves a VST3: a binary XML blob of
// "VST3PluginState" whose "IComponent" child holds, in base64, what the
// plug-in wrote (its own state, followed by the trailer JUCE's wrapper
// appends, which the state reader ignores).
namespace HostSavedState
{
// The plug-in's part, or nothing when the data is no such blob. A blob
// without the part gives an empty block.
std::optional<juce::MemoryBlock> pluginPart (const juce::MemoryBlock& data);
} // namespace HostSavedState
