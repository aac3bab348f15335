#pragma once

#include "model/Scene.h"

// Reading the notes and tails of one grid row. A tail is the run of unlit,
// tied columns after a lit cell; it wraps within the first gridLength
// columns, so a note near the end can hold over the first steps.
namespace RowTies
{
using Row = std::array<int, gridColumns>;

// The column gridLength columns wrap onto.
int wrapColumn (int column, int gridLength) noexcept;

// The lit start of the note that column belongs to (itself when lit, the
// start of its tail when it is a tied column), or -1.
int noteStartAt (const Row& cells, const Row& ties, int column, int gridLength) noexcept;

// How many tied columns follow the lit cell at start.
int tailLength (const Row& cells, const Row& ties, int start, int gridLength) noexcept;

// Whether the column is an unlit, tied part of a note's tail.
bool isInTail (const Row& cells, const Row& ties, int column, int gridLength) noexcept;
} // namespace RowTies
