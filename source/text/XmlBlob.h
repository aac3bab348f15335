#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// AudioProcessor::getXmlFromBinary, made safe for a damaged or hostile blob
// (a host's project, a file handed to the renderer). The blob
// copyXmlToBinary writes is a magic number, the text's length in bytes, the
// text, then a zero byte. Only that length is trusted: the size the caller
// hands over may be wrong in either direction (JUCE's VST3 wrapper works it
// out from a trailer that can be damaged too), so a text that does not fit
// in it is refused, and bytes after the text are never read. The text is
// made well-formed UTF-8 and readable before JUCE's parser walks it, and it
// must be a whole document whose root element is rootTag, spelt exactly; otherwise the
// result is nullptr.
namespace XmlBlob
{
std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes, juce::StringRef rootTag);

// The blob itself (header, text and its closing zero) at the start of the
// data, without what follows it; empty when there is none that fits.
juce::MemoryBlock wholeBlob (const void* data, int sizeInBytes);
} // namespace XmlBlob
