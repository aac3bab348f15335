#pragma once

#include <juce_core/juce_core.h>

// The gesture of dragging a marker flag in the roll view: which slot is held,
// whether the mouse is beyond an edge of the grid and since when. Holding the
// flag beyond an edge carries it to the neighbouring page every 500 ms.
class FlagDrag
{
public:
    static constexpr juce::uint32 carryDelayMs = 500;

    void begin (int slot, float x, juce::uint32 now) noexcept;
    void end() noexcept { slot = -1; }

    bool isActive() const noexcept { return slot >= 0; }
    int getSlot() const noexcept { return slot; }
    float getLastX() const noexcept { return lastX; }

    // Stores the mouse x and its edge state (-1, 0, +1), restarting the wait
    // when the edge state changed.
    void moveTo (float x, int edgeState, juce::uint32 now) noexcept;

    // The page to carry the flag to now, or -1. A due carry towards a page
    // that does not exist (outside 0..pageCount-1 or starting at or beyond
    // the arrangement end) only restarts the wait; a due carry restarts it too.
    int takeCarryPage (int page, int pageCount, int lengthSteps, juce::uint32 now) noexcept;

private:
    int slot = -1;
    int edge = 0;
    juce::uint32 edgeChangedAt = 0;
    float lastX = 0.0f;
};
