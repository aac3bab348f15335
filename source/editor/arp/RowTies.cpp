#include "editor/arp/RowTies.h"

#include <juce_core/juce_core.h>

namespace RowTies
{
namespace
{
int limitedLength (int gridLength) noexcept { return juce::jlimit (1, gridColumns, gridLength); }
} // namespace

int wrapColumn (int column, int gridLength) noexcept
{
    const auto length = limitedLength (gridLength);
    return ((column % length) + length) % length;
}

int noteStartAt (const Row& cells, const Row& ties, int column, int gridLength) noexcept
{
    const auto length = limitedLength (gridLength);

    if (column < 0 || column >= length)
        return -1;

    if (cells[(size_t) column] != 0)
        return column;

    if (ties[(size_t) column] == 0)
        return -1;

    for (int k = 1; k < length; ++k)
    {
        const auto previous = wrapColumn (column - k, length);

        if (cells[(size_t) previous] != 0)
            return previous;

        if (ties[(size_t) previous] == 0)
            return -1;
    }

    return -1;
}

int tailLength (const Row& cells, const Row& ties, int start, int gridLength) noexcept
{
    const auto length = limitedLength (gridLength);

    if (start < 0 || start >= length || cells[(size_t) start] == 0)
        return 0;

    int tail = 0;

    while (tail < length - 1)
    {
        const auto next = (size_t) wrapColumn (start + tail + 1, length);

        if (cells[next] != 0 || ties[next] == 0)
            break;

        ++tail;
    }

    return tail;
}

bool isInTail (const Row& cells, const Row& ties, int column, int gridLength) noexcept
{
    return column >= 0 && column < gridColumns && cells[(size_t) column] == 0
           && noteStartAt (cells, ties, column, gridLength) >= 0;
}
} // namespace RowTies
