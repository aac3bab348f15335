/*
 * Times the page carry of a held flag: moveTo notes when an edge was crossed, and takeCarryPage
 * has to be polled to turn the elapsed wait into a page.
 */
#include "editor/arranger/FlagDrag.h"

#include "editor/arranger/RollGeometry.h"

void FlagDrag::begin (int slotToDrag, float x, juce::uint32 now) noexcept
{
    slot = slotToDrag;
    edge = 0;
    edgeChangedAt = now;
    lastX = x;
}

void FlagDrag::moveTo (float x, int edgeState, juce::uint32 now) noexcept
{
    lastX = x;

    if (edgeState != edge)
    {
        edge = edgeState;
        edgeChangedAt = now;
    }
}

int FlagDrag::takeCarryPage (int page, int pageCount, int lengthSteps, juce::uint32 now) noexcept
{
    // The unsigned difference stays right when the millisecond counter wraps past zero.
    if (! isActive() || edge == 0 || now - edgeChangedAt < carryDelayMs)
        return -1;

    edgeChangedAt = now;
    const auto target = page + edge;

    if (target < 0 || target >= pageCount || target * RollGeometry::columnsPerPage >= lengthSteps)
        return -1;

    return target;
}
