#pragma once

#include "engine/PatternPreview.h"

#include <algorithm>
#include <vector>

// Hand-made patterns for the players, built as the renderer lays them out:
// notes sorted by start, lane events by time, one span over the loop.
inline PreviewNote patternNote (double start, double length, int pitch, int velocity = 100,
                                int stepNumber = 0, double stepLength = 1.0)
{
    PreviewNote n;
    n.start = start;
    n.length = length;
    n.displayLength = length;
    n.pitch = pitch;
    n.velocity = velocity;
    n.step = (int) start;
    n.stepNumber = stepNumber;
    n.stepLength = stepLength;
    return n;
}

inline PatternPreview makePattern (int length, std::vector<PreviewNote> notes, std::vector<PreviewCc> lanes = {})
{
    PatternPreview p;
    p.length = length;
    std::stable_sort (notes.begin(), notes.end(), [] (const PreviewNote& x, const PreviewNote& y) { return x.start < y.start; });
    std::stable_sort (lanes.begin(), lanes.end(), [] (const PreviewCc& x, const PreviewCc& y) { return x.time < y.time; });
    p.notes = std::move (notes);
    p.ccEvents = std::move (lanes);

    ChordSpan span;
    span.fromStep = 0;
    span.toStep = length;
    p.chordSpans.push_back (span);
    p.generation = 1;
    return p;
}

// One note per 16th step, step number = step, as the free player expects.
inline PatternPreview everySixteenth (int length, int pitch, double noteLength = 0.5)
{
    std::vector<PreviewNote> notes;

    for (int i = 0; i < length; ++i)
        notes.push_back (patternNote (i, noteLength, pitch + i % 4, 100, i, 1.0));

    auto p = makePattern (length, notes);

    for (int i = 0; i < length; ++i)
        p.stepTimes.push_back (i);

    p.cycleLength = length;
    return p;
}
