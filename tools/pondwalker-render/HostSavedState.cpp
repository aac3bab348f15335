#include "HostSavedState.h"

#include "text/XmlBlob.h"

#include <limits>

namespace HostSavedState
{
std::optional<juce::MemoryBlock> pluginPart (const juce::MemoryBlock& data)
{
    if (data.getSize() > (size_t) std::numeric_limits<int>::max())
        return std::nullopt;

    const auto xml = XmlBlob::read (data.getData(), (int) data.getSize(), "VST3PluginState");

    if (xml == nullptr)
        return std::nullopt;

    juce::MemoryBlock part;

    if (auto* component = xml->getChildByName ("IComponent"))
        part.fromBase64Encoding (component->getAllSubText().trim());

    return part;
}
} // namespace HostSavedState
