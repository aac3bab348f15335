#pragma once

#include "model/ParameterTable.h"
#include "model/SceneCount.h"

#include <array>

inline constexpr int gridRows = 6;
inline constexpr int gridColumns = 16;
inline constexpr int laneCount = 2;

// Rows of the step grid, by index.
namespace GridRow
{
inline constexpr int degreeA = 0;
inline constexpr int degreeB = 1;
inline constexpr int degree = 2;
inline constexpr int chord = 3;
inline constexpr int step = 4;
inline constexpr int root = 5;
} // namespace GridRow

using GridCells = std::array<std::array<int, gridColumns>, gridRows>;
using GridTies = std::array<std::array<int, gridColumns>, gridRows>;
using CcLanes = std::array<std::array<int, gridColumns>, laneCount>;

GridCells defaultCells();
CcLanes emptyLanes();

// One scene slot: a full set of per-scene arp settings plus its grid, lanes
// and ties. A plain record, copied whole.
struct Scene
{
    bool inputEnabled = ParamSpecs::arpInputEnabled.defaultOn();
    int bass = ParamSpecs::arpAddBass.defaultInt();
    int chordType = ParamSpecs::arpChordType.defaultInt();
    int voicing = ParamSpecs::arpVoicing.defaultInt();
    int octave = ParamSpecs::arpOctave.defaultInt();
    bool arpEnabled = ParamSpecs::arpEnabled.defaultOn();
    int mode = ParamSpecs::arpMode.defaultInt();
    int chordRowType = ParamSpecs::arpChordRowType.defaultInt();
    int rate = ParamSpecs::arpRate.defaultInt();
    int syncedRate = ParamSpecs::arpRate.defaultInt();
    float freeHz = ParamSpecs::arpFreeHz.defaultValue;
    int octaves = ParamSpecs::arpOctaves.defaultInt();
    float gate = ParamSpecs::arpGate.defaultValue;
    GridCells cells = defaultCells();
    CcLanes ccLanes = emptyLanes();
    GridTies ties {};

    // The Free-rate rule: while the song's rate is "Free" every scene plays
    // Free and keeps the synced rate it returns to; once the song leaves
    // Free, a Free scene falls back to that synced rate.
    void followSongRate (bool songRateIsFree) noexcept;

    // The synced rate of a scene stored without one: its own rate, or the
    // default synced rate for a Free scene.
    int syncedRateFallback() const noexcept;

    bool operator== (const Scene& other) const;
    bool operator!= (const Scene& other) const { return ! (*this == other); }
};

using SceneSlots = std::array<Scene, sceneCount>;

// The synced rate a scene may remember, whatever index it is given.
int limitSyncedRate (int rate) noexcept;

// The degree-cell click cycle of the grid editor; scaleSize is 7 when the
// root is "Off".
int nextDegreeCellValue (int value, int scaleSize);
