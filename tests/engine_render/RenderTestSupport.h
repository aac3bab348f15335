#pragma once

#include "engine/PatternPreview.h"
#include "engine/RenderInput.h"
#include "engine/Scales.h"

#include <vector>

// Small builders shared by the render tests.
namespace RenderTest
{
// A grid with nothing lit.
inline GridCells emptyGrid()
{
    return GridCells {};
}

// A render input in C Major, arranger off, the default scene settings and
// the given grid, playing the given notes at velocity 100.
inline RenderInput makeInput (const PitchList& notes, const GridCells& cells = defaultCells())
{
    RenderInput input;
    input.rootPitchClass = 0;
    input.scaleIndex = ScaleIndex::major;
    input.arrangerEnabled = false;

    for (auto& scene : input.scenes)
        scene.cells = cells;

    Scene live;
    live.cells = cells;
    input.liveSettings = makePatternSettings (live, input.songWide);
    input.notes = notes;
    input.velocities.fill (100);
    return input;
}

// Rebuilds the live settings after a test changed the live scene record.
inline void setLiveScene (RenderInput& input, const Scene& live)
{
    input.liveSettings = makePatternSettings (live, input.songWide);
    input.liveLanes = live.ccLanes;
}

inline std::vector<double> startsOf (const std::vector<PreviewNote>& notes)
{
    std::vector<double> starts;

    for (const auto& note : notes)
        starts.push_back (note.start);

    return starts;
}

inline std::vector<int> pitchesOf (const std::vector<PreviewNote>& notes)
{
    std::vector<int> pitches;

    for (const auto& note : notes)
        pitches.push_back (note.pitch);

    return pitches;
}

// The pitches of the notes starting exactly at a position, in pattern order.
inline std::vector<int> pitchesAt (const PatternPreview& pattern, double start)
{
    std::vector<int> pitches;

    for (const auto& note : pattern.notes)
        if (note.start == start)
            pitches.push_back (note.pitch);

    return pitches;
}
} // namespace RenderTest
