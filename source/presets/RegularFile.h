#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Files from outside (the user's preset list, a state or preset handed to
// the renderer) are read only when they are regular files, following
// symbolic links, and only up to a size: a FIFO or a device in a file's
// place would block the reader or never end.
namespace RegularFile
{
enum class Kind
{
    missing,
    regular,
    folder,
    other
};

Kind kindOf (const juce::File& file);

// The file's bytes when it is a regular file of at most maxBytes that could
// be read whole, else nothing.
std::optional<juce::MemoryBlock> read (const juce::File& file, size_t maxBytes);

// The file symbolic links lead to (all of them, in the path's folders too),
// which need not exist: a save that replaces it keeps the links.
juce::File resolved (const juce::File& file);
} // namespace RegularFile
