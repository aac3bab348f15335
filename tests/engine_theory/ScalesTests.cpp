#include "engine/Scales.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
std::vector<int> degreesUpToCycle (const ScaleInfo& s)
{
    return { s.degrees.begin(), s.degrees.begin() + s.degreeCount + 1 };
}
} // namespace

TEST (Scales, ShortScalesArePaddedWithTheOctave)
{
    const auto pentatonic = scaleFor (ScaleIndex::pentatonicMajor, 0);
    EXPECT_EQ (pentatonic.noteCount, 5);
    EXPECT_EQ (pentatonic.degreeCount, 7);
    EXPECT_EQ (degreesUpToCycle (pentatonic), (std::vector<int> { 0, 2, 4, 7, 9, 12, 12, 12 }));

    const auto major = scaleFor (ScaleIndex::major, 0);
    EXPECT_EQ (major.noteCount, 7);
    EXPECT_EQ (degreesUpToCycle (major), (std::vector<int> { 0, 2, 4, 5, 7, 9, 11, 12 }));

    const auto chromatic = scaleFor (ScaleIndex::chromatic, 0);
    EXPECT_EQ (chromatic.noteCount, 12);
    EXPECT_EQ (chromatic.degreeCount, 12);
    EXPECT_EQ (chromatic.degrees[11], 11);
    EXPECT_EQ (chromatic.degrees[12], 12);
}

TEST (Scales, CustomMaskAndOutOfRangeIndices)
{
    EXPECT_EQ (scaleFor (ScaleIndex::custom, 0), scaleFor (ScaleIndex::minor, 0));

    const auto rootOnly = scaleFor (ScaleIndex::custom, 0x1000);
    EXPECT_EQ (rootOnly.mask, 1);
    EXPECT_EQ (rootOnly.noteCount, 1);
    EXPECT_EQ (rootOnly.degreeCount, 7);

    // Bit 0 is forced even when the mask leaves it out.
    EXPECT_EQ (scaleFor (ScaleIndex::custom, 0b10010000).mask, 0b10010001);

    EXPECT_EQ (scaleFor (-3, 0), scaleFor (ScaleIndex::major, 0));
    EXPECT_EQ (scaleFor (99, 0), scaleFor (ScaleIndex::chromatic, 0));
    EXPECT_EQ (scaleMask (ScaleIndex::blues), 0b10011101001);
}

TEST (Scales, EditorQueries)
{
    EXPECT_EQ (currentScaleSize (0, ScaleIndex::pentatonicMajor, 0), 7); // root "Off"
    EXPECT_EQ (currentScaleSize (1, ScaleIndex::pentatonicMajor, 0), 5);
    EXPECT_EQ (currentScaleSize (3, ScaleIndex::custom, 0b1001), 2);
    EXPECT_EQ (rootPitchClassForChoice (0), -1);
    EXPECT_EQ (rootPitchClassForChoice (3), 2);
    EXPECT_EQ (rootPitchClassForChoice (40), 11);
    EXPECT_EQ (scaleName (ScaleIndex::phrygianDominant), "Phrygian Dominant");
}

TEST (Scales, DegreeToSemitone)
{
    const auto major = scaleFor (ScaleIndex::major, 0);
    const auto pentatonic = scaleFor (ScaleIndex::pentatonicMajor, 0);

    struct Case { const ScaleInfo* scale; int degree; int expected; };
    const Case cases[] = {
        { &major, 2, 4 },       { &major, 7, 12 },      { &major, 9, 16 },
        { &major, -1, -1 },     { &major, -7, -12 },    { &major, -8, -13 },
        { &major, 14, 24 },     { &major, 15, 26 },
        { &pentatonic, 5, 12 }, { &pentatonic, 6, 12 }, { &pentatonic, 8, 14 },
        { &pentatonic, -2, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (degreeToSemitone (*c.scale, c.degree), c.expected) << "degree " << c.degree;
}

TEST (Scales, DegreeOf)
{
    const auto minor = scaleFor (ScaleIndex::minor, 0);
    EXPECT_EQ (degreeOf (62, 0, minor), 1);
    EXPECT_EQ (degreeOf (61, 0, minor), -1);
    EXPECT_EQ (degreeOf (70, 0, minor), 6);
    EXPECT_EQ (degreeOf (1, 2, minor), -1);  // C# in D minor
    EXPECT_EQ (degreeOf (0, 2, minor), 6);   // C below a D root
}

TEST (Scales, ShiftByDegrees)
{
    const auto major = scaleFor (ScaleIndex::major, 0);
    const auto pentatonic = scaleFor (ScaleIndex::pentatonicMajor, 0);

    struct Case { int pitch; int root; const ScaleInfo* scale; int degrees; int expected; };
    const Case cases[] = {
        { 64, 0, &major, 1, 65 },
        { 71, 0, &major, 1, 72 },         // across the octave
        { 61, 0, &major, 1, 63 },         // chromatic remainder carried along
        { 61, 0, &major, 0, 61 },         // no shift leaves any note alone
        { 60, 0, &major, -1, 59 },
        { 60, 0, &major, -8, 47 },
        { 60, 0, &major, 7, 72 },
        { 1, 2, &major, 1, 2 },           // below the root: C# in D major up to D
        { 50, 2, &major, 2, 54 },         // D3 up a third in D major: F#3
        { 69, 0, &pentatonic, 1, 72 },    // wraps by the five notes, not seven
        { 60, 0, &pentatonic, 5, 72 },
        { 127, 0, &major, 3, 127 },       // limited
        { 2, 0, &major, -3, 0 },
    };

    for (const auto& c : cases)
        EXPECT_EQ (shiftByDegrees (c.pitch, c.root, *c.scale, c.degrees), c.expected)
            << "pitch " << c.pitch << " root " << c.root << " by " << c.degrees;
}

TEST (Scales, UnkeyedDegreeShift)
{
    const std::pair<int, int> cases[] = { { 1, 1 }, { 2, 3 }, { -1, -1 }, { -2, -3 }, { 7, 12 }, { 0, 0 } };

    for (const auto& [degrees, semitones] : cases)
        EXPECT_EQ (unkeyedDegreeShift (degrees), semitones) << degrees;
}

TEST (Scales, NamesAndLabels)
{
    EXPECT_EQ (noteName (-1), "B");
    EXPECT_EQ (noteName (13), "C#");
    EXPECT_EQ (scaleNoteNames (scaleFor (ScaleIndex::major, 0), 2), "D E F# G A B C#");
    EXPECT_EQ (scaleNoteNames (scaleFor (ScaleIndex::pentatonicMinor, 0), -1), "C D# F G A#");

    const std::pair<int, const char*> labels[] = {
        { 0, "" }, { 1, "1" }, { 7, "7" }, { 8, "O" }, { 9, "8" }, { 13, "12" }, { 14, "" }, { -1, "" },
    };

    for (const auto& [value, text] : labels)
        EXPECT_EQ (degreeLabel (value), juce::String (text)) << value;
}
