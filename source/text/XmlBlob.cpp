#include "text/XmlBlob.h"

#include "text/Utf8Text.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace XmlBlob
{
namespace
{
// JUCE's XML reader never finishes on a comment or processing instruction
// followed by text inside an element, and it recurses once per nesting
// level, so a deep enough document overflows the stack. A state holds
// neither (beyond the leading declaration) and about 150 elements, so
// comments and instructions are dropped, and a text that could open more
// elements than any state holds is refused: the count of possible opening
// tags bounds the depth the reader can reach.
std::optional<juce::String> readableXmlText (const juce::String& text)
{
    constexpr int maxOpeningTags = 1024;
    const std::string_view xml (text.toRawUTF8(), text.getNumBytesAsUTF8());
    std::string kept;
    kept.reserve (xml.size());

    for (size_t pos = 0; pos < xml.size();)
    {
        const auto comment = xml.find ("<!--", pos);
        const auto instruction = xml.find ("<?", pos);
        const auto start = std::min (comment, instruction);

        kept.append (xml.substr (pos, start - pos));

        if (start == std::string_view::npos)
            break;

        const std::string_view close = start == comment ? "-->" : "?>";
        const auto end = xml.find (close, start + 2);

        if (end == std::string_view::npos)
            break;

        pos = end + close.size();
    }

    int openingTags = 0;

    for (size_t i = 0; i + 1 < kept.size(); ++i)
        if (kept[i] == '<' && kept[i + 1] != '/' && kept[i + 1] != '!' && ++openingTags > maxOpeningTags)
            return std::nullopt;

    return juce::String::fromUTF8 (kept.data(), (int) kept.size());
}

// JUCE's XML reader takes a text that ends inside the root's opening tag
// ("<PA") for a whole element without children. Every document written
// whole ends with the close of its root.
bool endsWithAClosedTag (const juce::String& text)
{
    return text.trimEnd().endsWithChar ('>');
}
} // namespace

namespace
{
constexpr juce::uint32 magicXmlNumber = 0x21324356;
constexpr int headerSize = 8;

// The text's length from the header, 0 when there is no header or the text
// does not fit in the size handed over.
juce::uint32 fittingTextLength (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return 0;

    const auto length = juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    return length > (juce::uint32) (sizeInBytes - headerSize) ? 0 : length;
}
} // namespace

juce::MemoryBlock wholeBlob (const void* data, int sizeInBytes)
{
    const auto length = fittingTextLength (data, sizeInBytes);

    if (length == 0)
        return {};

    // Header and text as given, and the text's closing zero even where the
    // data was cut just before it.
    juce::MemoryBlock blob ((size_t) headerSize + length + 1, true);
    blob.copyFrom (data, 0, (size_t) headerSize + length);
    return blob;
}

std::unique_ptr<juce::XmlElement> read (const void* data, int sizeInBytes, juce::StringRef rootTag)
{
    const auto length = fittingTextLength (data, sizeInBytes);

    if (length == 0)
        return {};

    const auto text = readableXmlText (Utf8Text::decode (juce::addBytesToPointer (data, headerSize), length));

    if (! text.has_value() || ! endsWithAClosedTag (*text))
        return {};

    auto xml = juce::parseXML (*text);

    // Exactly the root asked for: JUCE's own match ignores case.
    if (xml == nullptr || xml->getTagName() != rootTag)
        return {};

    return xml;
}
} // namespace XmlBlob
