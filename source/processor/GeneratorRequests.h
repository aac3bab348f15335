#pragma once

#include "generators/EditFeedback.h"

#include <vector>

class PondwalkerAudioProcessor;

// Runs the Randomize and Mutate requests raised by the host's trigger
// parameters, resets those parameters and returns the messages to post, in
// order (none when nothing was requested). Message thread.
std::vector<EditFeedback> performPendingGeneratorRequests (PondwalkerAudioProcessor& processor, juce::Random& random);
