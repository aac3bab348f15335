#pragma once

#include "engine/ArpOrder.h"
#include "engine/PatternSettings.h"
#include "engine/RenderInput.h"

// What the arranger walk carries from stretch to stretch within one render.
struct WalkState
{
    PatternSettings settings; // of the scene in force, with Param overrides
    CcLanes lanes = emptyLanes();

    int rootPitchClass = -1;   // changed by Param "Root", kept across markers
    int scaleIndex = 1;        // changed by Param "Scale", kept across markers
    float swingOverride = -1.0f; // changed by Param "Swing", kept across markers

    int degreeShift = 0; // set anew at every marker
    int transpose = 0;
    int firstColumn = 0;
    int markerSlot = -1;

    ArpCursor cursor;
    int stepNumber = 0;
};

// Loads the settings and lanes of a scene: the live layer when it is the
// current scene, otherwise the stored slot completed with the song-wide values.
void loadScene (WalkState& state, const RenderInput& input, int sceneIndex);

// The state a render starts from: the forced scene (or the live layer), the
// root and scale of the parameters, no override, no shift, a reset cursor.
WalkState initialWalkState (const RenderInput& input);
