#include "engine/ArpOrder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace
{
// Positions of the run from a reset cursor, read back from the chord index
// and the octave of the pitch (the chord is 0, 1, 2 .., so pitch / 12 is the
// octave).
std::vector<int> positions (int mode, int chordSize, int octaves, int count)
{
    PitchList chord;

    for (int i = 0; i < chordSize; ++i)
        chord.add (i);

    ArpCursor cursor;
    juce::Random random (arpRandomSeed);
    std::vector<int> result;

    for (int i = 0; i < count; ++i)
    {
        int index = -1;
        const auto pitch = nextArpNote (cursor, chord, mode, octaves, random, &index);
        result.push_back ((pitch / 12) * chordSize + index);
    }

    return result;
}
} // namespace

TEST (ArpOrder, PositionsForFourPositions)
{
    struct Case { int mode; std::vector<int> expected; };
    const Case cases[] = {
        { ArpMode::up,       { 0, 1, 2, 3, 0, 1 } },
        { ArpMode::down,     { 3, 2, 1, 0, 3, 2 } },
        { ArpMode::upDown,   { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1 } },
        { ArpMode::downUp,   { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3 } },
        { ArpMode::converge, { 0, 3, 1, 2, 0, 3 } },
        { ArpMode::diverge,  { 2, 3, 1, 0, 2, 3 } },
        { ArpMode::thirds,   { 0, 2, 1, 3, 0, 2 } },
        { ArpMode::skip,     { 0, 3, 2, 1, 0, 3 } },
        { ArpMode::pedal,    { 0, 1, 0, 2, 0, 3, 0, 0, 1, 0, 2, 0, 3, 0 } },
        { ArpMode::thumb,    { 0, 1, 0, 2, 0, 3, 0, 1 } },
        { ArpMode::spiral,   { 2, 3, 1, 0, 2, 3 } },
        { ArpMode::addOne,   { 0, 0, 1, 0, 1, 2, 0, 1, 2, 3, 0, 0, 1 } },
        { ArpMode::doubleUp, { 0, 0, 1, 1, 2, 2, 3, 3, 0, 0 } },
        { ArpMode::stutter,  { 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0 } },
        { ArpMode::asPlayed, { 0, 1, 2, 3, 0, 1 } },
    };

    // Four positions as one octave of four notes, two of two, and four of one.
    for (const auto& c : cases)
        for (const auto& [chordSize, octaves] : { std::pair { 4, 1 }, std::pair { 2, 2 }, std::pair { 1, 4 } })
            EXPECT_EQ (positions (c.mode, chordSize, octaves, (int) c.expected.size()), c.expected)
                << "mode " << c.mode << ", " << chordSize << " notes in " << octaves << " octaves";
}

TEST (ArpOrder, SkipForOtherRunLengths)
{
    EXPECT_EQ (positions (ArpMode::skip, 3, 1, 3), (std::vector<int> { 0, 1, 2 }));
    EXPECT_EQ (positions (ArpMode::skip, 5, 1, 6), (std::vector<int> { 0, 3, 1, 4, 2, 0 }));
    EXPECT_EQ (positions (ArpMode::skip, 6, 1, 7), (std::vector<int> { 0, 3, 1, 4, 2, 5, 0 }));
    EXPECT_EQ (positions (ArpMode::skip, 3, 2, 6), (std::vector<int> { 0, 3, 1, 4, 2, 5 }));
}

TEST (ArpOrder, ShortRuns)
{
    for (int mode = 0; mode < ArpMode::numChoices; ++mode)
        EXPECT_EQ (positions (mode, 1, 1, 5), (std::vector<int> (5, 0))) << "mode " << mode;

    EXPECT_EQ (positions (ArpMode::upDown, 2, 1, 6), (std::vector<int> { 0, 1, 0, 1, 0, 1 }));
    EXPECT_EQ (positions (ArpMode::downUp, 2, 1, 6), (std::vector<int> { 0, 1, 0, 1, 0, 1 }));
    EXPECT_EQ (positions (ArpMode::pedal, 2, 1, 6), (std::vector<int> { 0, 1, 0, 0, 1, 0 }));
    EXPECT_EQ (positions (ArpMode::thumb, 2, 1, 6), (std::vector<int> { 0, 1, 0, 1, 0, 1 }));
}

TEST (ArpOrder, OctavesSpreadTheChord)
{
    const PitchList chord { 60, 64, 67 };

    const auto play = [&] (int mode, int octaves, int count)
    {
        ArpCursor cursor;
        juce::Random random (arpRandomSeed);
        std::vector<int> result;

        for (int i = 0; i < count; ++i)
            result.push_back (nextArpNote (cursor, chord, mode, octaves, random));

        return result;
    };

    EXPECT_EQ (play (ArpMode::up, 2, 7), (std::vector<int> { 60, 64, 67, 72, 76, 79, 60 }));
    EXPECT_EQ (play (ArpMode::down, 2, 7), (std::vector<int> { 79, 76, 72, 67, 64, 60, 79 }));

    // More than six octaves are played as six.
    EXPECT_EQ (play (ArpMode::down, 9, 1), (std::vector<int> { 67 + 60 }));

    const PitchList high { 120, 124 };
    ArpCursor cursor;
    juce::Random random (arpRandomSeed);
    std::vector<int> limited;

    for (int i = 0; i < 6; ++i)
        limited.push_back (nextArpNote (cursor, high, ArpMode::up, 3, random));

    EXPECT_EQ (limited, (std::vector<int> { 120, 124, 127, 127, 127, 127 }));
}

TEST (ArpOrder, NoNoteForAnEmptyRunAndTheCursorStays)
{
    ArpCursor cursor;
    cursor.counter = 3;
    cursor.noteIndex = 1;
    const auto before = cursor;
    juce::Random random (arpRandomSeed);
    int index = 77;

    EXPECT_EQ (nextArpNote (cursor, PitchList {}, ArpMode::up, 2, random, &index), -1);
    EXPECT_EQ (nextArpNote (cursor, PitchList { 60 }, ArpMode::pedal, 0, random, &index), -1);
    EXPECT_EQ (cursor, before);
    EXPECT_EQ (index, 77);

    resetCursor (cursor);
    EXPECT_EQ (cursor, ArpCursor {});
}

TEST (ArpOrder, RandomRepeatsForTheSameSeed)
{
    const auto first = positions (ArpMode::random, 4, 2, 64);
    EXPECT_EQ (positions (ArpMode::random, 4, 2, 64), first);

    // Uniform over the whole run, so every position turns up.
    for (int p = 0; p < 8; ++p)
        EXPECT_NE (std::find (first.begin(), first.end(), p), first.end()) << p;
}

TEST (ArpOrder, ACursorFromALargerChordStaysInsideTheSmallerRun)
{
    const PitchList large { 40, 45, 50, 55, 60, 65 };
    const PitchList small { 60, 64, 67 };

    for (int mode = 0; mode < ArpMode::numChoices; ++mode)
    {
        for (int advance = 0; advance < 40; ++advance)
        {
            ArpCursor cursor;
            juce::Random random (arpRandomSeed);

            for (int i = 0; i < advance; ++i)
                nextArpNote (cursor, large, mode, 6, random);

            for (int i = 0; i < 12; ++i)
            {
                int index = -1;
                const auto pitch = nextArpNote (cursor, small, mode, 1, random, &index);
                ASSERT_TRUE (index >= 0 && index < 3) << "mode " << mode;
                ASSERT_EQ (pitch, small[index]) << "mode " << mode << " after " << advance << " steps";
            }
        }
    }
}

// A cursor left mid-run by a mode change or by a marker lowering Octaves:
// Thumb with a counter past the run plays note 1, not the thumb; Up-Down
// mid-descent keeps its stored octave inside the new run and turns at its
// bottom.
TEST (ArpOrder, ALeftOverCursorGoesOnByItsModesRule)
{
    const PitchList triad { 60, 64, 67 };

    struct Case
    {
        const char* name;
        int mode;
        ArpCursor cursor;
        std::vector<int> pitches;
    };

    ArpCursor thumbPastTheRun;
    thumbPastTheRun.counter = 7;

    ArpCursor descendingInTheThirdOctave;
    descendingInTheThirdOctave.octaveIndex = 2;
    descendingInTheThirdOctave.noteIndex = 1;
    descendingInTheThirdOctave.ascending = false;

    const Case cases[] = {
        { "Thumb", ArpMode::thumb, thumbPastTheRun, { 64, 60, 64, 60, 67, 60 } },
        { "Up-Down", ArpMode::upDown, descendingInTheThirdOctave, { 64, 60, 64, 67, 64, 60 } },
    };

    for (const auto& c : cases)
    {
        auto cursor = c.cursor;
        juce::Random random (arpRandomSeed);
        std::vector<int> played;

        for (size_t i = 0; i < c.pitches.size(); ++i)
            played.push_back (nextArpNote (cursor, triad, c.mode, 1, random));

        EXPECT_EQ (played, c.pitches) << c.name;
    }
}
