#include "text/Utf8Text.h"

#include <algorithm>

namespace Utf8Text
{
namespace
{
bool isContinuation (juce::uint8 byte) noexcept { return (byte & 0xc0) == 0x80; }

// The length of the well-formed sequence at the start of the bytes, or 0.
// Overlong forms, surrogates and code points above U+10FFFF are malformed.
size_t sequenceLength (const juce::uint8* bytes, size_t available) noexcept
{
    const auto lead = bytes[0];

    if (lead < 0x80)
        return 1;

    size_t length = 0;
    juce::uint8 low = 0x80, high = 0xbf; // the allowed range of the second byte

    if (lead >= 0xc2 && lead <= 0xdf)       { length = 2; }
    else if (lead == 0xe0)                  { length = 3; low = 0xa0; }
    else if (lead >= 0xe1 && lead <= 0xec)  { length = 3; }
    else if (lead == 0xed)                  { length = 3; high = 0x9f; }
    else if (lead >= 0xee && lead <= 0xef)  { length = 3; }
    else if (lead == 0xf0)                  { length = 4; low = 0x90; }
    else if (lead >= 0xf1 && lead <= 0xf3)  { length = 4; }
    else if (lead == 0xf4)                  { length = 4; high = 0x8f; }
    else                                    { return 0; }

    if (length > available || bytes[1] < low || bytes[1] > high)
        return 0;

    for (size_t i = 2; i < length; ++i)
        if (! isContinuation (bytes[i]))
            return 0;

    return length;
}

juce::MemoryBlock textAfterByteOrderMark (const juce::MemoryBlock& bytes)
{
    const auto* start = static_cast<const juce::uint8*> (bytes.getData());

    if (bytes.getSize() >= 3 && start[0] == 0xef && start[1] == 0xbb && start[2] == 0xbf)
        return { start + 3, bytes.getSize() - 3 };

    return bytes;
}
} // namespace

juce::String decode (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    // Sized for the text up to its end, not for what the caller says the
    // data may hold: a damaged length can claim gigabytes.
    const auto* bytes = static_cast<const juce::uint8*> (data);
    const auto textBytes = (size_t) (std::find (bytes, bytes + numBytes, 0) - bytes);
    juce::MemoryOutputStream clean (textBytes + 16);
    const juce::uint8 replacement[] = { 0xef, 0xbf, 0xbd };

    for (size_t i = 0; i < textBytes;)
    {
        if (const auto length = sequenceLength (bytes + i, textBytes - i); length > 0)
        {
            clean.write (bytes + i, length);
            i += length;
        }
        else
        {
            clean.write (replacement, sizeof (replacement));
            ++i;
        }
    }

    return juce::String::fromUTF8 (static_cast<const char*> (clean.getData()), (int) clean.getDataSize());
}

juce::String decodeFile (const juce::MemoryBlock& bytes)
{
    const auto text = textAfterByteOrderMark (bytes);
    return decode (text.getData(), text.getSize());
}

bool decodesWhole (const juce::MemoryBlock& bytes)
{
    const auto text = textAfterByteOrderMark (bytes);
    const auto* start = static_cast<const juce::uint8*> (text.getData());

    for (size_t i = 0; i < text.getSize();)
    {
        const auto length = start[i] != 0 ? sequenceLength (start + i, text.getSize() - i) : 0;

        if (length == 0)
            return false;

        i += length;
    }

    return true;
}
} // namespace Utf8Text
