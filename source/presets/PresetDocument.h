#pragma once

#include "model/SongModel.h"

#include <juce_core/juce_core.h>

// A preset is a JSON object holding a whole patch: the global parameters,
// the custom scale, all sixteen scenes and the arrangement. Message thread.
namespace PresetDocument
{
// A new object with "version", "params", "customScale" (only when one is
// defined), "scenes" and "markers". The current scene comes from the live
// layer. The library adds "id", "name" and "description".
juce::var capturePreset (const SongModel& song);

// Replaces the patch with the preset's content; anything that is not an
// object changes nothing. The caller records the undo step.
void applyPreset (SongModel& song, const juce::var& preset);
} // namespace PresetDocument
