#pragma once

#include "generators/EditFeedback.h"
#include "model/Scene.h"

#include <vector>

class SongModel;

// Builds and varies whole arrangements: markers on bar lines, a song form
// with one scene per section, and a degree progression over the markers.
// Message thread.
namespace ArrangementGenerator
{
// The Arranger tab's mode box.
namespace Mode
{
inline constexpr int everything = 0;
inline constexpr int scenesOnly = 1;
inline constexpr int degreesOnly = 2;
} // namespace Mode

EditFeedback randomizeArrangement (SongModel& song, int mode, juce::Random& random);
EditFeedback mutateArrangement (SongModel& song, int mode, juce::Random& random);

// One letter per section ("A", "AABA", ...); repeated letters share a scene.
juce::String makeForm (int sectionCount, juce::Random& random);

// A common degree progression (0 = I .. 6 = vii) for 2..8 markers; empty for
// other counts.
std::vector<int> pickProgression (int markerCount, juce::Random& random);

// Now and then swaps a degree for its relative (V-iii, IV-ii, I-vi, vi-I),
// unless a neighbour already holds that degree (-1 = no neighbour).
int substituteDegree (int degree, int previous, int next, juce::Random& random, double chance);

// The degrees of a progression after substituteDegree at each marker, each
// checked against its neighbours in the progression (-1 beyond either end).
std::vector<int> substituteAlong (const std::vector<int>& progression, juce::Random& random, double chance);

struct ParamOverride
{
    int kind = 0;  // a MarkerAction paramKind
    int value = 0; // in that kind's paramValue encoding
};

// A setting a Param action can change for a section, preferring a value
// other than the scene's own.
ParamOverride pickParamOverride (const Scene& scene, juce::Random& random);

// One to four cell changes (fewer at low Spice), then tidies the ties.
void mutateGrid (Scene& scene, juce::Random& random, float spice, int degreeCount, int gridLength);

// Writes a varied copy of one scene into another slot (either may be the
// live scene).
void copySceneWithVariation (SongModel& song, int sourceSlot, int targetSlot, juce::Random& random);

// After columns splitColumn.. of a blend came from another scene: keeps only
// the ties whose run back to a note stays within the part they came from.
void repairBlendTies (Scene& blend, const Scene& firstPart, const Scene& secondPart, int splitColumn, int gridLength);
} // namespace ArrangementGenerator
