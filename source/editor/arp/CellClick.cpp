/*
 * Applies one grid click to the cells and ties passed in and reports what happened. clickCell
 * checks the position, then the tied-note guard, and only then works out the new value, so a
 * refused click leaves both arrays untouched. After that it empties the column for the compact
 * grid, splits a tail if the note lands in one, stores the value and normalises the ties.
 */
#include "editor/arp/CellClick.h"

#include "editor/arp/RowTies.h"
#include "generators/GridEdit.h"

namespace
{
// Relies on the degree rows being numbered before chord, step and root.
bool isDegreeRow (int row) noexcept { return row <= GridRow::degree; }

// Another row's note at this column that holds over the next one: changing
// this column would cut into it, so the click is refused.
bool columnHoldsTiedNote (const GridCells& cells, const GridTies& ties, int row, int column, int gridLength)
{
    // The clicked row is skipped, so a tied note can still be changed by clicking the note itself.
    for (int other = 0; other < gridRows; ++other)
        if (other != row && cells[(size_t) other][(size_t) column] != 0
            && RowTies::tailLength (cells[(size_t) other], ties[(size_t) other], column, gridLength) > 0)
            return true;

    return false;
}

// The tail after a new note placed inside it no longer belongs to anything.
void cutTailAfter (const RowTies::Row& cells, RowTies::Row& ties, int column, int gridLength)
{
    // Goes round the end of the grid: with 16 steps and a note put at column 14, it clears 15,
    // then 0, 1 and on, up to the next note or untied step.
    for (int k = 1; k < gridLength; ++k)
    {
        const auto next = (size_t) RowTies::wrapColumn (column + k, gridLength);

        if (cells[next] != 0 || ties[next] == 0)
            break;

        ties[next] = 0;
    }
}

EditFeedback clickFeedback (int row, int column, int value)
{
    // Indexed by row, so the order must follow the row numbers; the first three rows share one
    // key.
    static const char* keys[] = { "row.degree", "row.degree", "row.degree", "row.chord", "row.step", "row.root" };
    const auto prefix = juce::String (gridRowName (row)) + " row, step " + juce::String (column + 1) + ": ";

    if (! isDegreeRow (row))
        return { prefix + (value != 0 ? "on" : "off"), keys[row] };

    const auto valueText = value == 0 ? juce::String ("off") : value == 8 ? juce::String ("octave")
                                                                          : juce::String (value);
    return { prefix + valueText, keys[row] };
}
} // namespace

const char* gridRowName (int row) noexcept
{
    switch (row)
    {
        case GridRow::chord: return "Chord";
        case GridRow::step: return "Step";
        case GridRow::root: return "Root";
        default: return "Degree";
    }
}

CellClickResult clickCell (GridCells& cells, GridTies& ties, int row, int column, const CellClickSettings& settings)
{
    if (row < 0 || row >= gridRows || column < 0 || column >= gridColumns)
        return {};

    const auto length = juce::jlimit (1, gridColumns, settings.gridLength);

    // Columns past the grid length skip this guard. A refusal carries feedback, unlike a click out
    // of range.
    if (settings.tiesOn && ! settings.complex && column < length
        && columnHoldsTiedNote (cells, ties, row, column, length))
        return { false, { "Step " + juce::String (column + 1) + ": tied note, click it to change it", "tie" } };

    auto& rowCells = cells[(size_t) row];
    auto& rowTies = ties[(size_t) row];
    const auto old = rowCells[(size_t) column];
    const auto value = isDegreeRow (row) ? nextDegreeCellValue (old, settings.scaleSize) : (old != 0 ? 0 : 1);

    // Runs even when the click turns the cell off.
    if (! settings.complex)
        for (int other = 0; other < gridRows; ++other)
            if (other != row)
                cells[(size_t) other][(size_t) column] = 0;

    // Tested before the new value is stored, while the cell still counts as part of the tail.
    if (value != 0 && RowTies::isInTail (rowCells, rowTies, column, length))
    {
        rowTies[(size_t) column] = 0;
        cutTailAfter (rowCells, rowTies, column, length);
    }

    rowCells[(size_t) column] = value;
    GridEdit::normaliseAllTies (cells, ties, length);

    return { true, clickFeedback (row, column, value) };
}
