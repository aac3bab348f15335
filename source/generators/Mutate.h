#pragma once

#include "generators/EditFeedback.h"

class SongModel;

// Nudges the live scene with one to four small changes among the sections
// the "Randomize Scope" allows; Spice sets how many and how large. Message
// thread.
EditFeedback mutateCurrentScene (SongModel& song, juce::Random& random);

// One step up or down a choice parameter, turning back at either end.
void stepChoice (SongModel& song, const char* parameterId, juce::Random& random);

// One step up or down an integer parameter, turning back at either end.
void stepInt (SongModel& song, const char* parameterId, juce::Random& random);

// Moves a float parameter up or down by amount, the other way when pinned at
// a limit.
void nudgeFloat (SongModel& song, const char* parameterId, float amount, juce::Random& random);
