#pragma once

#include "generators/EditFeedback.h"
#include "editor/EditorContext.h"

#include <vector>

// Runs the Randomize and Mutate requests raised by the host's trigger
// parameters, resets those parameters and returns the messages to post, in
// order (none when nothing was requested). The window's timer calls it.
// Message thread.
std::vector<EditFeedback> performPendingGeneratorRequests (SongModel& song, const EditorRequests& requests,
                                                           juce::Random& random);
