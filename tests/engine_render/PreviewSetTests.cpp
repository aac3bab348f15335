#include "RenderTestSupport.h"

#include "engine/PatternRenderer.h"
#include "engine/PreviewSet.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace RenderTest;

namespace
{
// A render that marks every note with its round, so a reader can tell
// whether a buffer was rewritten under it.
void publishRound (PreviewSet& set, int round)
{
    auto& buffer = set.beginWrite();
    buffer.clear();
    buffer.length = 16;

    for (int i = 0; i <= round % 40; ++i)
    {
        PreviewNote note;
        note.start = 0.25 * i;
        note.pitch = round % 128;
        note.velocity = 1 + i;
        buffer.notes.push_back (note);
    }

    set.publish();
}
} // namespace

TEST (PreviewSet, StartsEmpty)
{
    PreviewSet set;
    EXPECT_EQ (set.acquire(), nullptr);
    EXPECT_EQ (set.getPublished(), nullptr);
    EXPECT_EQ (set.getGeneration(), 0);

    publishRound (set, 0);
    EXPECT_EQ (set.acquire(), set.getPublished());
    EXPECT_EQ (set.getGeneration(), 1);
    EXPECT_EQ (set.getPublished()->generation, 1);
}

TEST (PreviewSet, BuffersHeldByReadersSurviveAnyNumberOfRenders)
{
    PreviewSet set;
    publishRound (set, 7);
    const auto* audio = set.acquire (PreviewSet::Reader::audio);
    publishRound (set, 8);
    const auto* editor = set.acquire (PreviewSet::Reader::editor);
    ASSERT_NE (audio, nullptr);
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (audio, editor);

    // Two renders within one block (timer and render poll) and more.
    for (int round = 9; round < 21; ++round)
    {
        const auto* target = &set.beginWrite();
        EXPECT_NE (target, audio);
        EXPECT_NE (target, editor);
        publishRound (set, round);
        EXPECT_EQ (set.getPublished()->notes.front().pitch, round);
    }

    EXPECT_EQ (audio->generation, 1);
    EXPECT_EQ (audio->notes.size(), 8u);
    EXPECT_EQ (audio->notes.front().pitch, 7);
    EXPECT_EQ (editor->generation, 2);
    EXPECT_EQ (editor->notes.front().pitch, 8);

    // The next block takes the newest pattern; the old one may be reused.
    const auto* next = set.acquire();
    EXPECT_EQ (next, set.getPublished());
    EXPECT_EQ (next->generation, 14);
}

TEST (PreviewSet, PublishedBufferIsNeverTheNextWriteTarget)
{
    PreviewSet set;

    for (int round = 0; round < 10; ++round)
    {
        if (round % 3 == 0)
            set.acquire();

        if (round % 4 == 1)
            set.acquire (PreviewSet::Reader::editor);

        const auto* published = set.getPublished();
        EXPECT_NE (&set.beginWrite(), published);
        publishRound (set, round);
    }
}

namespace
{
// What a reader does with a pattern: walk every note. Returns the number of
// inconsistencies seen (a pattern rewritten under the reader shows some).
int walkPattern (const PatternPreview& pattern, int& lastGeneration)
{
    int faults = 0;
    const auto generation = pattern.generation;

    if (generation < lastGeneration)
        ++faults;

    lastGeneration = generation;

    const auto& notes = pattern.notes;
    const auto marked = ! notes.empty() && notes.front().velocity == 1 && pattern.chordSpans.empty();
    double previousStart = -1.0;

    for (const auto& note : notes)
    {
        if (note.start < previousStart || note.start >= (double) pattern.length
            || (marked && note.pitch != notes.front().pitch))
            ++faults;

        previousStart = note.start;
    }

    if (pattern.generation != generation)
        ++faults;

    return faults;
}
} // namespace

// The readers' protocol against a renderer publishing as fast as it can;
// run it under ThreadSanitizer as well. No ASSERT while threads run: they
// must be joined whatever happens.
TEST (PreviewSet, ReadersAlwaysSeeWholePatternsWhileRendersRace)
{
    PreviewSet set;
    std::atomic<bool> done { false };
    constexpr int rounds = 3000;

    std::thread writer ([&]
    {
        auto input = makeInput ({ 60 });
        input.arrangerEnabled = true;

        for (int round = 0; round < rounds; ++round)
        {
            if (round % 2 == 0)
            {
                publishRound (set, round);
                continue;
            }

            // Real renders of changing size as well.
            input.notes = { 48 + round % 24 };
            input.songWide.lengthBars = 1 + round % 4;
            renderPreview (set.beginWrite(), input);
            set.publish();
        }

        done = true;
    });

    const auto read = [&] (PreviewSet::Reader reader, int& blocks, int& faults)
    {
        int lastGeneration = 0;

        while (! done.load() || blocks == 0)
        {
            if (const auto* pattern = set.acquire (reader))
            {
                ++blocks;
                faults += walkPattern (*pattern, lastGeneration);
            }
        }
    };

    int editorBlocks = 0;
    int editorFaults = 0;
    std::thread editor ([&] { read (PreviewSet::Reader::editor, editorBlocks, editorFaults); });

    int audioBlocks = 0;
    int audioFaults = 0;
    read (PreviewSet::Reader::audio, audioBlocks, audioFaults);

    writer.join();
    editor.join();
    EXPECT_EQ (set.getGeneration(), rounds);
    EXPECT_GT (audioBlocks, 0);
    EXPECT_GT (editorBlocks, 0);
    EXPECT_EQ (audioFaults, 0);
    EXPECT_EQ (editorFaults, 0);
}
