#pragma once

#include <juce_core/juce_core.h>

// Text from outside (a host's state blob, the user's preset file) as a
// String. JUCE's string and parser code walks UTF-8 trusting its lead bytes,
// so a malformed sequence can make it read past the text or never finish;
// here every malformed byte becomes U+FFFD first. The text ends at the first
// zero byte, as a C string does.
namespace Utf8Text
{
juce::String decode (const void* data, size_t numBytes);

// A text file's bytes, with a UTF-8 byte-order mark dropped.
juce::String decodeFile (const juce::MemoryBlock& bytes);

// Whether decodeFile keeps every byte but the mark: all well-formed UTF-8,
// none zero.
bool decodesWhole (const juce::MemoryBlock& bytes);
} // namespace Utf8Text
