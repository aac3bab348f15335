#pragma once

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
    bool inputEnabled = true;
    int bass = 0;
    int chordType = 4;
    int voicing = 0;
    int octave = 0;
    bool arpEnabled = true;
    int mode = 0;
    int chordRowType = 0;
    int rate = 3;
    int syncedRate = 3;
    float freeHz = 2.0f;
    int octaves = 1;
    float gate = 0.5f;
    GridCells cells = defaultCells();
    CcLanes ccLanes = emptyLanes();
    GridTies ties {};

    bool operator== (const Scene& other) const;
    bool operator!= (const Scene& other) const { return ! (*this == other); }
};

// The degree-cell click cycle of the grid editor; scaleSize is 7 when the
// root is "Off".
int nextDegreeCellValue (int value, int scaleSize);
