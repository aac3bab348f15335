#pragma once

#include "model/Scene.h"

#include <juce_core/juce_core.h>

class SongModel;

// The pickers and scene builders shared by Randomize, Mutate and the
// arrangement generator. Every function takes its random source, so a seeded
// generator gives the same result every time.
namespace PatternGenerator
{
using Lane = std::array<int, gridColumns>;

// CC lane destinations.
inline constexpr int laneOff = -2;
inline constexpr int laneVelocity = -1;
inline constexpr int cutoffController = 74;
inline constexpr int decayController = 75;

// Whether column 0..15 sounds in rhythm kind 0..7 of the grid generator (kind 5
// draws two values per column). tailMask: kind 4 continuing another rhythm,
// whose mask leaves column 0 out.
bool rhythmOn (int kind, int column, bool tailMask, juce::Random& random);

// A fresh grid for the scene (no ties), its rhythm and voices shaped by Spice.
void generateGrid (Scene& scene, juce::Random& random, float spice, int degreeCount);

// An index drawn in proportion to its weight; 0 when no weight is positive.
int pickWeighted (const int* weights, int count, juce::Random& random);

// A new root choice 1..12 favouring common keys close to the current one
// on the circle of fifths.
int pickRoot (int currentRoot, juce::Random& random);

// A new scale choice, never the current one, never "Chromatic" or "Custom".
int pickScale (int currentScale, juce::Random& random);

// A scale degree 1..degreeCount; with seven degrees the stable ones come more
// often, and at low Spice the 4th and 7th not at all.
int pickDegree (juce::Random& random, float spice, int degreeCount);

// Velocity, CC74 or CC75, never the target to avoid.
int pickLaneTarget (juce::Random& random, int avoid);

// Only above Spice 0.85, at most one chance in three.
bool wantsSecondLane (juce::Random& random, float spice);

// Lifts a lane so its quietest step sits at a random floor up to largestFloor.
void raiseLaneFloor (Lane& lane, juce::Random& random, int largestFloor);

// Fills all 16 steps with one of five shapes, values 0..127.
void generateLane (Lane& lane, juce::Random& random);

// What generateScene rerolls: the flagged sections, and each lane whose
// target is not laneOff.
struct SceneReroll
{
    bool arp = false;
    bool input = false;
    bool grid = false;
    int degreeCount = 7; // notes of the scale the degree cells walk
    std::array<int, laneCount> laneTargets { laneOff, laneOff };
};

// Rerolls the sections of a scene in place, in the order arp, input, grid,
// lanes.
void generateScene (Scene& scene, juce::Random& random, float spice, const SceneReroll& reroll);

// The chord-row type for a draw f in [0, 1) after the chord type was chosen.
int chordRowTypeFor (float f, int chordType) noexcept;

// The chance of one more change after each one: 0 at Spice 0, 0.5 at 0.2,
// 0.85 at 1.
float continueChance (float spice) noexcept;

// Gives one random column among the first columnCount a different voice (or a
// rest); a column never gets the voice it already has.
void mutateGridCell (juce::Random& random, float spice, int columnCount, int degreeCount, GridCells& cells);

// A note placed where a tie used to continue an earlier note ends that tie.
void clearTiesUnderNewNotes (const GridCells& before, const GridCells& after, GridTies& ties, int gridLength);

// Current settings as the generators read them.
float spiceOf (const SongModel& song);
int degreeCountOf (const SongModel& song);
int gridLengthOf (const SongModel& song);
} // namespace PatternGenerator
