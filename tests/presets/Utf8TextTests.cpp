#include "text/Utf8Text.h"

#include <gtest/gtest.h>

namespace
{
juce::String decodeBytes (const std::string& bytes)
{
    return Utf8Text::decode (bytes.data(), bytes.size());
}

juce::String fromCodePoints (std::initializer_list<juce::juce_wchar> codePoints)
{
    juce::String text;

    for (auto c : codePoints)
        text += juce::String::charToString (c);

    return text;
}

TEST (Utf8Text, MalformedBytesBecomeReplacementCharacters)
{
    constexpr juce::juce_wchar bad = 0xfffd;

    const std::vector<std::pair<std::string, juce::String>> cases {
        { "plain", "plain" },
        { "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", fromCodePoints ({ 'c', 'a', 'f', 0xe9, ' ', 0x20ac, ' ', 0x1f3b5 }) },
        { "caf\xe9", fromCodePoints ({ 'c', 'a', 'f', bad }) },                    // Latin-1
        { "a\xfa.0\"", fromCodePoints ({ 'a', bad, '.', '0', '"' }) },              // five-byte lead
        { "\xc0\xaf", fromCodePoints ({ bad, bad }) },                              // overlong '/'
        { "\xed\xa0\x80", fromCodePoints ({ bad, bad, bad }) },                     // surrogate
        { "\xf4\x90\x80\x80", fromCodePoints ({ bad, bad, bad, bad }) },            // above U+10FFFF
        { "x\xe2\x82", fromCodePoints ({ 'x', bad, bad }) },                        // cut short
        { std::string ("ab\0cd", 5), "ab" },
        { "", "" },
    };

    for (const auto& [bytes, expected] : cases)
        EXPECT_EQ (decodeBytes (bytes), expected) << bytes;
}

TEST (Utf8Text, AFilesByteOrderMarkIsDroppedAndOnlyWholeTextDecodesWhole)
{
    const auto bytesOf = [] (const std::string& text) { return juce::MemoryBlock (text.data(), text.size()); };

    EXPECT_EQ (Utf8Text::decodeFile (bytesOf ("\xef\xbb\xbf{\"a\": 1}")), "{\"a\": 1}");
    EXPECT_EQ (Utf8Text::decodeFile ({}), juce::String());

    EXPECT_TRUE (Utf8Text::decodesWhole (bytesOf ("\xef\xbb\xbf{\"name\": \"Caf\xc3\xa9\"}")));
    EXPECT_TRUE (Utf8Text::decodesWhole ({}));
    EXPECT_FALSE (Utf8Text::decodesWhole (bytesOf ("{\"name\": \"Caf\xe9\"}")));
    EXPECT_FALSE (Utf8Text::decodesWhole (bytesOf (std::string ("{}\0{}", 5))));
    EXPECT_FALSE (Utf8Text::decodesWhole (bytesOf ("\xc3")));
}
} // namespace
