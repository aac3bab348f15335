#pragma once

#include "generators/EditFeedback.h"
#include "model/Marker.h"

#include <juce_core/juce_core.h>

class SongModel;

// The edits the Arranger tab and the marker editor make to the markers,
// shared so both views follow the same rules. Message thread.
namespace MarkerEdits
{
// Where "+ Add marker" puts the next marker: the bar line after the last
// used marker, kept inside the last bar, moved right past markers sitting
// exactly there.
int nextMarkerPosition (const Markers& markers, int lengthSteps);

// Makes the lowest free slot a marker at step (limited to the arrangement)
// with one default action; the slot, or -1 when all ten are used.
int addMarkerAt (Markers& markers, int step, int lengthSteps);

// What the user is told when every slot is used, and when Marker 1 is asked
// to go.
EditFeedback markersFullFeedback();
EditFeedback firstMarkerLockedFeedback();

// Empties a slot: not used, at position 0, one default action.
void freeSlot (Marker& marker);

// The used markers inside the arrangement, in position order (equal
// positions: lower slot first).
juce::Array<int> listedSlots (const Markers& markers, int lengthSteps);

// The amount range of a Transpose action's unit: -24..24 semitones, -3..3
// octaves, 0..0 for anything else.
juce::Range<int> transposeRange (int unit);

// The index a Param action of that kind would write for the setting the
// marker's scene has now (16 = the current scene, read from the live layer).
int currentParamValue (const SongModel& song, int sceneTarget, int paramKind);

// The arrangement length in steps (`arplength` + 1 bars).
int lengthSteps (const SongModel& song);

// Notes of one degree cycle for the Degree choices: the current scale's
// note count, 7 when the root is "Off".
int degreeCount (const SongModel& song);
} // namespace MarkerEdits
