#pragma once

#include "editor/arp/RowTies.h"
#include "generators/EditFeedback.h"

#include <optional>

// A new state of one row that a tie drag produced.
struct TieEdit
{
    int row = 0;
    RowTies::Row cells {};
    RowTies::Row ties {};
    EditFeedback feedback;
};

// Dragging a note's tail, from press to release: on a lit cell or its tail
// (by columns under the mouse) or on the tail handle past the last active
// column (by 8 pixels per column). Every state is built from the row as it
// was at the press, so dragging back restores what the tail covered.
// Message thread.
class TieDrag final
{
public:
    // Past the last active column, this many pixels count as one column.
    static constexpr float pixelsPerExtraColumn = 8.0f;

    bool beginOnCell (const RowTies::Row& cells, const RowTies::Row& ties, int row, int column, int gridLength);
    bool beginOnHandle (const RowTies::Row& cells, const RowTies::Row& ties, int row, int gridLength, float pressX);

    std::optional<TieEdit> dragToColumn (int mouseColumn);
    std::optional<TieEdit> dragToX (float x);

    // Ends the drag; a handle press that never moved lets go of the tail.
    std::optional<TieEdit> release();
    void cancel() noexcept { active = false; }

    bool isActive() const noexcept { return active; }
    bool isOnHandle() const noexcept { return active && onHandle; }
    bool hasMoved() const noexcept { return moved; }

    // Whether the tail handle acts in this row: the note at the last active
    // column runs past it and wraps onto the first columns.
    static bool rowHasTailHandle (const RowTies::Row& cells, const RowTies::Row& ties, int gridLength) noexcept;

private:
    std::optional<TieEdit> setTail (int requested);

    bool active = false;
    bool onHandle = false;
    bool moved = false;
    int row = 0;
    int length = 16;
    int pressedColumn = 0;
    int anchor = 0;
    int offset = 0;
    int tail = 0;
    int tailAtPress = 0;
    float pressX = 0.0f;
    RowTies::Row rememberedCells {};
    RowTies::Row rememberedTies {};
};

// The column under x for a tie drag: by cell pitch over the active columns,
// then one more for every 8 pixels past them.
int tieDragColumnAt (float x, float firstCellX, float cellPitch, int gridLength) noexcept;
