/*
 * Turns a press and its mouse moves into new states of one grid row. A begin method records the
 * row, the note's first column and its tail length; the drag methods convert the mouse position to
 * a wanted tail length, and setTail builds the edit from the recorded row. An empty result means
 * there is nothing to apply. A begin must succeed before a drag or release returns an edit.
 */
#include "editor/arp/TieDrag.h"

#include "editor/arp/CellClick.h"

#include <cmath>

#include <juce_core/juce_core.h>

bool TieDrag::beginOnCell (const RowTies::Row& cells, const RowTies::Row& ties, int rowIndex, int column,
                           int gridLength)
{
    active = false;
    const auto limited = juce::jlimit (1, gridColumns, gridLength);
    const auto start = RowTies::noteStartAt (cells, ties, column, limited);

    if (start < 0)
        return false;

    active = true;
    onHandle = false;
    moved = false;
    row = rowIndex;
    length = limited;
    pressedColumn = column;
    anchor = start;
    // Distance from the note's start to the pressed column, so the tail end follows the mouse
    // wherever the note was grabbed. Start 4, press at 6: offset 2; mouse at 9 asks for 3 + 2 = 5,
    // which ends at column 9.
    offset = RowTies::wrapColumn (column - start, limited);
    tail = RowTies::tailLength (cells, ties, start, limited);
    tailAtPress = tail;
    rememberedCells = cells;
    rememberedTies = ties;
    return true;
}

bool TieDrag::beginOnHandle (const RowTies::Row& cells, const RowTies::Row& ties, int rowIndex, int gridLength,
                             float x)
{
    active = false;

    if (! rowHasTailHandle (cells, ties, gridLength))
        return false;

    if (! beginOnCell (cells, ties, rowIndex, gridLength - 1, gridLength))
        return false;

    onHandle = true;
    pressX = x;
    return true;
}

std::optional<TieEdit> TieDrag::dragToColumn (int mouseColumn)
{
    if (! active || onHandle)
        return {};

    // Jitter inside the pressed cell must not cut the tail it already has.
    if (! moved && mouseColumn == pressedColumn)
        return {};

    moved = true;
    return setTail ((mouseColumn - pressedColumn) + offset);
}

std::optional<TieEdit> TieDrag::dragToX (float x)
{
    if (! active || ! onHandle)
        return {};

    const auto columns = juce::roundToInt ((x - pressX) / pixelsPerExtraColumn);

    if (columns == 0 && ! moved)
        return {};

    moved = true;
    return setTail (tailAtPress + columns);
}

std::optional<TieEdit> TieDrag::release()
{
    if (! active)
        return {};

    std::optional<TieEdit> edit;

    if (onHandle && ! moved)
        edit = setTail (0);

    active = false;
    return edit;
}

std::optional<TieEdit> TieDrag::setTail (int requested)
{
    // At most length - 1, so a tail wrapping round the row stops short of its own first cell.
    const auto n = juce::jlimit (0, length - 1, requested);

    if (n == tail)
        return {};

    tail = n;
    TieEdit edit { row, rememberedCells, rememberedTies, {} };

    for (int k = 1; k <= n; ++k)
    {
        const auto column = (size_t) RowTies::wrapColumn (anchor + k, length);
        edit.cells[column] = 0;
        edit.ties[column] = 1;
    }

    // What remains of the tail the note had at the press lets go.
    for (int k = n + 1; k < length; ++k)
    {
        const auto column = (size_t) RowTies::wrapColumn (anchor + k, length);

        // Also frees the rest of a covered note's tail. With notes at 4 and 8, the latter tied
        // over 9 and 10, a tail of 4 from column 4 covers 8, and the ties at 9 and 10 are cleared
        // here.
        if (rememberedCells[column] != 0 || rememberedTies[column] == 0)
            break;

        edit.ties[column] = 0;
    }

    const auto prefix = juce::String (gridRowName (row)) + " row, step " + juce::String (anchor + 1) + ": ";
    edit.feedback = { prefix
                          + (n > 0 ? "held to step " + juce::String (RowTies::wrapColumn (anchor + n, length) + 1)
                                   : juce::String ("not held")),
                      "tie" };
    return edit;
}

bool TieDrag::rowHasTailHandle (const RowTies::Row& cells, const RowTies::Row& ties, int gridLength) noexcept
{
    const auto length = juce::jlimit (1, gridColumns, gridLength);

    if (length < 2 || cells[0] != 0 || ties[0] == 0)
        return false;

    // A tie in the first column is not enough: the first and last active columns must belong to
    // the same note.
    const auto start = RowTies::noteStartAt (cells, ties, length - 1, length);
    return start >= 0 && RowTies::noteStartAt (cells, ties, 0, length) == start;
}

int tieDragColumnAt (float x, float firstCellX, float cellPitch, int gridLength) noexcept
{
    const auto length = juce::jlimit (1, gridColumns, gridLength);
    const auto pitch = juce::jmax (1.0f, cellPitch);
    const auto activeEnd = firstCellX + pitch * (float) length;

    // Beyond the active columns the result exceeds the grid length. With cells from 0, pitch 30
    // and length 16 they end at 480, so x = 497 gives 16 + 2 = 18.
    if (x >= activeEnd)
        return length + (int) std::floor ((x - activeEnd) / TieDrag::pixelsPerExtraColumn);

    return juce::jmax (0, (int) std::floor ((x - firstCellX) / pitch));
}
