#pragma once

#include "history/ChangeMask.h"
#include "model/SongSnapshot.h"

namespace PwkUndo
{
// The global parameters and per-scene settings that differ between a and b.
ChangeMask diff (const SongSnapshot& a, const SongSnapshot& b);

// True when everything a ChangeMask cannot express is equal: the custom
// scale, every scene's cells, lanes and ties, and the markers.
bool equalContent (const SongSnapshot& a, const SongSnapshot& b);

// What an undo or redo restores: the step's snapshot, except that every
// global parameter and per-scene setting the step did not change keeps its
// value from the current patch, so automation made since stays in place.
SongSnapshot transferTarget (const SongSnapshot& stepSnapshot, const ChangeMask& mask, const SongSnapshot& current);
} // namespace PwkUndo
