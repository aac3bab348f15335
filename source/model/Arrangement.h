#pragma once

#include "model/Marker.h"

#include <juce_core/juce_core.h>

// Queries and rules over the marker slots. Message thread.
namespace Arrangement
{
// The lowest free slot among 1..10, or -1 when all ten are used.
int findFreeMarkerSlot (const Markers& markers);

int countMarkers (const Markers& markers);

// The number shown after "Marker " for a slot, counting used markers inside
// the arrangement in time order (equal positions: lower slot first).
int markerOrdinal (const Markers& markers, int slot, int lengthSteps);

// The marker in effect at a step; among equal positions the higher slot wins.
int activeMarkerAt (const Markers& markers, int step);

int sceneTargetAt (const Markers& markers, int step);

// "Bar b.s" for a step position.
juce::String formatStepPosition (int stepPos);

// Shared by the state and preset loaders: at least one action, the first of
// kind Scene, no later Scene actions; optionally folds Degree actions into
// the scene's degree (state loader only).
void normaliseMarkerActions (Marker& marker, bool foldDegreeActions);

// The rules every arrangement keeps, as the loaders read one: Marker 1 used
// at step 0, positions within the arranger, at most six actions a marker,
// each field in its range, the first action of kind Scene.
void normaliseMarkers (Markers& markers);
} // namespace Arrangement
