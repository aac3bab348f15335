#include "HostSavedState.h"

#include "text/XmlBlob.h"

#include <limits>

namespace HostSavedState
{
namespace
{
// JUCE's decoder sizes its block from the prefix as it stands, so a damaged
// one would allocate up to the whole address space: the prefix must be a
// plain number the encoded text (six bits a character) can fill.
bool decodeBase64 (const juce::String& text, juce::MemoryBlock& decoded)
{
    const auto dot = text.indexOfChar ('.');

    if (dot <= 0 || dot > 18 || ! text.substring (0, dot).containsOnly ("0123456789"))
        return false;

    const auto encodedChars = (juce::int64) (text.length() - dot - 1);

    if (text.substring (0, dot).getLargeIntValue() > encodedChars * 3 / 4)
        return false;

    return decoded.fromBase64Encoding (text);
}
} // namespace

Found pluginPart (const juce::MemoryBlock& data, juce::MemoryBlock& part)
{
    if (data.getSize() > (size_t) std::numeric_limits<int>::max())
        return Found::notAHostState;

    const auto xml = XmlBlob::read (data.getData(), (int) data.getSize(), "VST3PluginState");

    if (xml == nullptr)
        return Found::notAHostState;

    const auto* component = xml->getChildByName ("IComponent");
    const auto text = component != nullptr ? component->getAllSubText().trim() : juce::String();

    if (text.isEmpty())
        return Found::noPluginPart;

    if (! decodeBase64 (text, part))
        return Found::damagedPluginPart;

    return part.isEmpty() ? Found::noPluginPart : Found::pluginPart;
}
} // namespace HostSavedState
