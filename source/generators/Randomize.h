#pragma once

#include "generators/EditFeedback.h"

class SongModel;

// Rerolls the live scene within the "Randomize Scope", as bold as "Spice"
// says; at high Spice also the song's root or scale. Message thread.
EditFeedback randomizeCurrentScene (SongModel& song, juce::Random& random);
