#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the parts of one marker editor line sit. From the left: the
// marker's number, its position and the action's kind; from the right: the
// line's buttons (remove marker and add entry on a marker's first line,
// remove entry on the others). In between, the fields of the kind shown,
// each set starting at the same place: scene, Continue and degree; Param
// kind and value; Transpose unit and amount. Fields never reach under the
// buttons; on a narrow line they shrink to what is left. A line at least
// twoRowHeight tall, a phone's, is two rows: the number, position, kind and
// buttons (a finger's width) on top, the fields under them.
struct ActionEntryRowLayout
{
    juce::Rectangle<int> number, position, kind;
    juce::Rectangle<int> removeMarker, addEntry, removeEntry;
    juce::Rectangle<int> scene, continueLabel, continueToggle, degreeLabel, degree;
    juce::Rectangle<int> paramKind, value;
    juce::Rectangle<int> unit, amount;

    static constexpr int twoRowHeight = 56;

    static ActionEntryRowLayout compute (juce::Rectangle<int> bounds, bool isFirst);
};
