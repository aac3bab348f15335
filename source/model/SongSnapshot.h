#pragma once

#include "model/Marker.h"
#include "model/Scene.h"

#include <array>
#include <vector>

// A complete value copy of the song, as undo and redo keep it.
struct SongSnapshot
{
    SceneSlots scenes;
    Markers markers;
    std::vector<float> globals; // normalised values of the global parameter list, in its order
    int customScale = 0;
    int currentSceneIndex = 0;

    bool operator== (const SongSnapshot& other) const
    {
        return scenes == other.scenes && markers == other.markers && globals == other.globals
            && customScale == other.customScale && currentSceneIndex == other.currentSceneIndex;
    }

    bool operator!= (const SongSnapshot& other) const { return ! (*this == other); }
};
