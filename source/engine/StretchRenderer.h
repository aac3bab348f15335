#pragma once

#include "engine/PatternPreview.h"
#include "engine/RenderInput.h"
#include "engine/WalkState.h"

#include <vector>

// Renders stretches of one loop into a pattern: lanes, the stretch's chord
// span, its steps and their start times. Allocates only by growing the
// pattern's lists and the velocity table.
class StretchRenderer final
{
public:
    // velocityTable is the caller's storage, so that a render can reuse it.
    StretchRenderer (PatternPreview& target, const RenderInput& input, int loopLength,
                     std::vector<int>& velocityTable);

    // Renders [from, to) with the state in force; advances the state's arp
    // cursor and step number. An empty stretch renders nothing.
    void render (int from, int to, WalkState& state);

    // Velocity lane values by 16th step (-1 = none), filled while rendering.
    const std::vector<int>& getVelocityTable() const noexcept { return velocityTable; }

private:
    PatternPreview& pattern;
    const RenderInput& input;
    int loopLength;
    int velocity;
    std::vector<int>& velocityTable;
};
