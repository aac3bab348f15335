#pragma once

#include "generators/EditFeedback.h"
#include "model/Scene.h"

// What the grid's cell click rules need to know besides the cells.
struct CellClickSettings
{
    bool tiesOn = false;
    bool complex = false;
    int scaleSize = 7;
    int gridLength = 16;
};

struct CellClickResult
{
    bool changed = false;
    EditFeedback feedback;
};

// One click on the cell of row, column: the tied-note guard, one note per
// column in the compact grid, the degree cycle, a new note inside a tail;
// then the ties of every row are normalised. Message thread.
CellClickResult clickCell (GridCells& cells, GridTies& ties, int row, int column, const CellClickSettings& settings);

// "Chord", "Step", "Root" or "Degree".
const char* gridRowName (int row) noexcept;
