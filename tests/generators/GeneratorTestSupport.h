#pragma once

#include "generators/PatternGenerator.h"
#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// A processor over the real parameter tree, reset to a known song so the
// tests do not depend on what the factory preset holds.
class GeneratorTest : public ::testing::Test
{
protected:
    GeneratorTest();

    void set (const char* id, float plainValue) { song.setPlainValue (id, plainValue); }
    float value (const char* id) const { return song.plainValue (id); }
    int intValue (const char* id) const { return song.intValue (id); }

    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    SongModel& song { processor.getEditorContext().song };
};

// Everything a generator may leave behind must stay within its encoding:
// cells, ties and lanes of the live layer and of every scene slot, the lane
// targets, and the markers with the arrangement invariants.
::testing::AssertionResult isValidModel (const SongModel& song);

// The number of notes the song renders with C, E and G held.
int renderedNoteCount (const SongModel& song);

// Whether the live grid has a lit cell within the grid length.
bool liveGridHasNotes (const SongModel& song);

// Whether every scene that a marker inside the arrangement plays has a lit
// cell within the grid length (the current scene plays its live grid).
bool playedScenesHaveNotes (const SongModel& song);

// The settings of the live scene and the song-wide values the generators
// write, for comparing before and after.
struct LiveState
{
    Scene scene;
    float swing = 0;
    int lane0Target = 0;
    int lane1Target = 0;
    int root = 0;
    int scale = 0;

    static LiveState of (const SongModel& song);
};

// A generator for the n-th run of a test. Neighbouring seeds of juce::Random
// give nearly equal first draws, so the seed is spread first, in unsigned
// arithmetic where the product wraps as intended.
inline juce::Random seededRandom (juce::int64 n)
{
    return juce::Random ((juce::int64) (((juce::uint64) n + 1u) * 0x2545F4914F6CDD1DULL));
}

// What generateScene rerolls, by section name: sections ({ &SceneReroll::grid }).
inline PatternGenerator::SceneReroll sections (std::initializer_list<bool PatternGenerator::SceneReroll::*> flags,
                                               int degreeCount = 7)
{
    PatternGenerator::SceneReroll reroll;

    for (auto flag : flags)
        reroll.*flag = true;

    reroll.degreeCount = degreeCount;
    return reroll;
}

// Number of columns whose six cells differ.
int changedColumns (const GridCells& a, const GridCells& b);
