#pragma once

#include "generators/EditFeedback.h"
#include "model/Scene.h"

class SongModel;

// What Copy takes from the live scene for a later Paste. Lives as long as the
// Arp tab that owns it.
struct GridClipboard
{
    Scene scene; // settings, grid, lanes and ties of the live scene
    int gridLength = 15;
    bool complex = false;
    bool follow = false;
    bool filled = false;
};

// Whole-grid edits of the live layer. Message thread.
namespace GridEdit
{
EditFeedback copyGrid (const SongModel& song, bool follow, GridClipboard& clipboard);

// The message Paste posts.
EditFeedback pasteFeedback (const GridClipboard& clipboard);

// Writes the clipboard into the live layer; the caller then sets its Follow
// toggle to clipboard.follow. Returns false when the clipboard is empty.
bool pasteGrid (SongModel& song, const GridClipboard& clipboard);

// Rotates all 16 columns; direction -1 is left, +1 right.
EditFeedback shiftGrid (SongModel& song, int direction);

// Mirrors the first gridLength columns, keeping tied notes their length.
EditFeedback reverseGrid (SongModel& song);

EditFeedback clearGrid (SongModel& song);

// Drops tie flags that do not continue a note: on a lit cell, or on a
// column whose tied run back to a note is broken. Runs wrap within the first
// gridLength columns; flags beyond them are left alone.
void normaliseTies (const std::array<int, gridColumns>& cells, std::array<int, gridColumns>& ties, int gridLength);
void normaliseAllTies (const GridCells& cells, GridTies& ties, int gridLength);

// The compact grid: rows 0 and 1 empty and at most one lit cell per column,
// the first among rows 2..5. Returns whether anything changed.
bool enforceSingleVoice (GridCells& cells, GridTies& ties, int gridLength);

// The same on the live layer; marks the preview dirty when it changed.
bool enforceSingleVoice (SongModel& song);
} // namespace GridEdit
