/*
 * Checks the bracket-depth limit that guards JSON parsing. One test measures depth on raw text,
 * where the quoting rules matter. The other builds preset lists at, just past and far past the
 * limit and sends them through the preset-list parser on a thread with a small stack, then through
 * ShallowJson::parse on the test's own thread.
 */
#include "presets/PresetLibrary.h"
#include "text/ShallowJson.h"

#include <gtest/gtest.h>

namespace
{
// {"presets": [{"name": "Deep", "data": [[...]]}]}, nested `depth` levels in all.
juce::String presetListNested (int depth)
{
    // The outer object, the list and the entry take three levels, so a depth of 5 leaves two array
    // levels, "[[]]". The depth must be above 3, or "data" would have no value.
    constexpr int levelsAroundTheData = 3;
    const auto arrays = depth - levelsAroundTheData;
    return "{\"presets\": [{\"name\": \"Deep\", \"data\": " + juce::String::repeatedString ("[", arrays)
           + juce::String::repeatedString ("]", arrays) + "}]}";
}

TEST (ShallowJson, DepthCountsBracketsOutsideStrings)
{
    struct Case
    {
        const char* text;
        int deepest;
    };

    // Both quote kinds open a string, and only the same kind closes it. An escaped quote does not
    // close it, while "\\" ends at its second quote. Unmatched closers do not push the depth below
    // zero, so "]]]][[" reaches 2.
    const Case cases[] = {
        { "", 0 },
        { "[[[]]]", 3 },
        { "{\"a\": [{\"b\": []}], \"c\": {}}", 4 },
        { "[\"[[[\", \"{{{\"]", 1 },
        { "['[[[', '\"[[', \"'{{\"]", 1 },
        { R"(["\"[[[", "\\", [], '\'[[']})", 2 },
        { "]]]][[", 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_TRUE (ShallowJson::nestsWithin (c.text, c.deepest));

        // Passing at the depth and failing one below pins the exact count; depth 0 has no lower
        // limit to try.
        if (c.deepest > 0)
            EXPECT_FALSE (ShallowJson::nestsWithin (c.text, c.deepest - 1));
    }
}

// Host threads often have small stacks. A preset list nested to the limit
// parses on one; one level more is refused, as is a file nested ten
// thousand levels deep, which JUCE's parser would overflow the stack with.
TEST (ShallowJson, PresetListsAtTheLimitParseOnASmallStack)
{
    struct Outcome
    {
        bool wellFormed = false;
        size_t entries = 0;
    };

    class SmallStackThread final : public juce::Thread
    {
    public:
        SmallStackThread()
            : Thread ("small stack", 256 * 1024) {}

        void run() override
        {
            for (auto depth : { ShallowJson::maxDepth, ShallowJson::maxDepth + 1, 10000 })
            {
                Outcome outcome;
                outcome.entries = PresetLibrary::parseDocument (presetListNested (depth), false, outcome.wellFormed).size();
                outcomes.push_back (outcome);
            }
        }

        std::vector<Outcome> outcomes;
    };

    SmallStackThread thread;
    ASSERT_TRUE (thread.startThread());
    // The thread fills outcomes without a lock, so it must have ended before they are read.
    ASSERT_TRUE (thread.waitForThreadToExit (60000));
    ASSERT_EQ (thread.outcomes.size(), 3u);

    EXPECT_TRUE (thread.outcomes[0].wellFormed);
    EXPECT_EQ (thread.outcomes[0].entries, 1u);

    for (size_t i = 1; i < 3; ++i)
    {
        EXPECT_FALSE (thread.outcomes[i].wellFormed) << i;
        EXPECT_EQ (thread.outcomes[i].entries, 0u) << i;
    }

    juce::var parsed;
    EXPECT_TRUE (ShallowJson::parse (presetListNested (ShallowJson::maxDepth), parsed).wasOk());
    EXPECT_TRUE (parsed.isObject());
    EXPECT_TRUE (ShallowJson::parse (presetListNested (ShallowJson::maxDepth + 1), parsed).failed());
    // The variable held an object from the parse before, so a void value shows that a refused text
    // clears it.
    EXPECT_TRUE (parsed.isVoid());
}
} // namespace
