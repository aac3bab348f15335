#pragma once

#include "model/ParameterIds.h"
#include "model/SongModel.h"

// The reads and small edits of markers and scenes that the arrangement's
// Randomize and Mutate share.
namespace ArrangementGenerator::Parts
{
inline int arrangementBars (const SongModel& song)
{
    return juce::jlimit (0, 15, song.intValue (ParamIds::arpLength)) + 1;
}

inline MarkerAction& firstAction (Marker& marker)
{
    if (marker.actions.empty())
        marker.actions.push_back (MarkerAction {});

    return marker.actions.front();
}

inline int sceneOf (const Marker& marker)
{
    if (marker.actions.empty())
        return 0;

    return juce::jlimit (0, MarkerAction::selectedScene, marker.actions.front().sceneTarget);
}

inline int degreeOf (const Marker& marker)
{
    if (marker.actions.empty())
        return 0;

    return juce::jlimit (0, 6, marker.actions.front().transposeAmount);
}

inline void clearTiesUnderNotes (Scene& scene)
{
    for (size_t row = 0; row < (size_t) gridRows; ++row)
        for (size_t column = 0; column < (size_t) gridColumns; ++column)
            if (scene.cells[row][column] != 0)
                scene.ties[row][column] = 0;
}
} // namespace ArrangementGenerator::Parts
