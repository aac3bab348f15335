// Feeds arbitrary bytes to the state loader twice: as the host's blob
// itself, and as the XML text inside a well-formed blob wrapper, so most
// inputs get past the wrapper to the document reader. Every load is
// followed by a save, which must cope with whatever the load left.
#include "FuzzHost.h"

#include "model/PluginState.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& song = fuzzProcessor().getEditorContext().song;
    const auto length = (int) juce::jmin (size, (std::size_t) 1 << 24);

    PluginState::read (song, data, length);

    juce::MemoryBlock wrapped;
    juce::MemoryOutputStream out (wrapped, false);
    out.writeInt (0x21324356); // the binary XML wrapper's magic number
    out.writeInt (length);
    out.write (data, (std::size_t) length);
    out.writeByte (0);
    out.flush();

    PluginState::read (song, wrapped.getData(), (int) wrapped.getSize());

    juce::MemoryBlock saved;
    PluginState::write (song, saved);
    return 0;
}
