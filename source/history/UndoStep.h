#pragma once

#include "history/ChangeMask.h"
#include "model/SongSnapshot.h"

#include <juce_core/juce_core.h>

namespace PwkUndo
{
// One recorded edit: the patch to return to, the message the edit showed,
// the current scene after the edit and what the edit changed.
struct UndoStep
{
    SongSnapshot snapshot;
    juce::String label;
    int sceneIndex = 0;
    ChangeMask mask;
};
} // namespace PwkUndo
