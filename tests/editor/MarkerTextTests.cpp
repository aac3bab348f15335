/*
 * Checks the texts shown for markers: bar and step positions, degree numerals, signed amounts and
 * one line for each kind of action. Everything is a plain function from numbers to a string, so no
 * window or processor is needed. Stored values are zero-based indexes, while the texts count from
 * one or show the list entry.
 */
#include "editor/arranger/MarkerText.h"

#include <gtest/gtest.h>

namespace
{
// The typographic minus sign U+2212, not the ASCII hyphen. CharPointer_UTF8 is needed because a
// plain char literal is not read as UTF-8 by juce::String.
const juce::String minus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));

MarkerAction makeAction (int kind, int target = 0, bool cont = false, int paramKind = 2, int paramValue = 4,
                         int amount = 0, int unit = 1)
{
    // The braces fill the fields by position, so this order must match the declaration of
    // MarkerAction.
    return { kind, target, cont, paramKind, paramValue, amount, unit };
}
} // namespace

TEST (MarkerText, PositionNumeralsAndSignedAmounts)
{
    EXPECT_EQ (MarkerText::barStep (0.0), "1.1");
    // The position is rounded to a whole step first: 37.4 becomes 37, which is two full bars and 5
    // steps, so 3.6. Below, 47.6 becomes 48 and carries into bar 4.
    EXPECT_EQ (MarkerText::barStep (37.4), "3.6");
    EXPECT_EQ (MarkerText::barStep (47.6), "4.1");
    EXPECT_EQ (MarkerText::barStep (255.0), "16.16");

    EXPECT_EQ (MarkerText::romanNumeral (0), "I");
    EXPECT_EQ (MarkerText::romanNumeral (3), "IV");
    EXPECT_EQ (MarkerText::romanNumeral (11), "XII");
    // Out-of-range degrees are limited to the first or last numeral.
    EXPECT_EQ (MarkerText::romanNumeral (40), "XII");
    EXPECT_EQ (MarkerText::romanNumeral (-1), "I");

    EXPECT_EQ (MarkerText::signedAmount (5), "+5");
    EXPECT_EQ (MarkerText::signedAmount (0), "0");
    EXPECT_EQ (MarkerText::signedAmount (-12), minus + "12");
}

TEST (MarkerText, DescribesEveryKindOfAction)
{
    struct Case
    {
        MarkerAction action;
        juce::String text;
    };
    // Scene target 16 is "Selected" and not a seventeenth scene. For transpose the last number is
    // the unit, 0 for semitones and 1 for octaves.
    const Case cases[] = {
        { makeAction (ActionKind::scene, 2, false), "Scene 3 (restart)" },
        { makeAction (ActionKind::scene, 16, true), "Selected (continue)" },
        { makeAction (ActionKind::param, 0, false, ParamKind::chordType, 5), "Chord Type: 7th" },
        { makeAction (ActionKind::param, 0, false, ParamKind::octave, 0), "Octave: " + minus + "2" },
        { makeAction (ActionKind::param, 0, false, ParamKind::gate, 19), "Gate: 100%" },
        { makeAction (ActionKind::param, 0, false, ParamKind::swing, 99), "Swing: 100%" }, // limited to the list
        { makeAction (ActionKind::param, 0, false, ParamKind::root, 1), "Root: C" },
        { makeAction (ActionKind::transpose, 0, false, 2, 4, 7, 0), "Shift +7 st" },
        { makeAction (ActionKind::transpose, 0, false, 2, 4, -2, 1), "Shift " + minus + "2 oct" },
        { makeAction (ActionKind::degree, 0, false, 2, 4, 4), "Degree V" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (MarkerText::describeAction (c.action), c.text);

    EXPECT_EQ (MarkerText::paramValueNames (ParamKind::swing).size(), 21);
    EXPECT_EQ (MarkerText::paramValueNames (ParamKind::gate)[0], "5%");
    EXPECT_EQ (MarkerText::paramValueNames (ParamKind::octaves).size(), 6);
}
