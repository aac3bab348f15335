#include "HeadlessProcessor.h"
#include "PatternBuilders.h"

#include "engine/ArpEngine.h"

#include <gtest/gtest.h>

#include <set>

// Renders on the audio thread reuse their note lists, so a shorter pattern
// sits in storage that still holds the tail of a longer one. Through two
// passes and their loop ends only the pattern's own notes start.
TEST (ArpEngineSynced, APatternShorterThanTheLastPlaysNoStrayNoteAtTheLoopEnd)
{
    constexpr double samplesPer16th = 6000.0;
    constexpr double blockSteps = 0.5;
    auto p = makePattern (16, { patternNote (0.0, 0.5, 60), patternNote (4.0, 0.5, 62), patternNote (15.5, 0.25, 79) });
    p.notes.pop_back();

    ArpEngine engine;
    std::set<int> started;

    for (double from = 0.0; from < 32.0; from += blockSteps)
    {
        juce::MidiBuffer out;
        engine.playSynced (p, from, from + blockSteps, from, samplesPer16th, 0.0f,
                           (int) (blockSteps * samplesPer16th), 1, true, out);

        for (const auto& event : eventsOf (out))
            if (event.type == 0x90)
                started.insert (event.data1);
    }

    EXPECT_EQ (started, (std::set<int> { 60, 62 }));
}
