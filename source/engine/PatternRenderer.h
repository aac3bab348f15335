#pragma once

#include "engine/PatternPreview.h"
#include "engine/RenderInput.h"

// The longest loop a render makes, in 16ths.
inline constexpr int maxRenderedLoopLength = 4096;

// Working storage of a render. Reserved up front (reserve), a render on the
// audio thread reuses it without allocating.
struct RenderScratch
{
    std::vector<int> velocityTable;
    std::vector<size_t> order;
    std::vector<size_t> orderBuffer;
    std::vector<PreviewNote> noteBuffer;
    std::vector<PreviewCc> ccBuffer;

    void reserve (size_t maxNotes, size_t maxCcEvents, size_t maxLoopLength);
};

// Renders one whole loop from a render input: the arranger walk (or the
// single stretch with the arranger off), ties, the global transpose, the
// velocity lane and the final ordering. The target's generation is left
// alone (the preview set stamps it on publication). Never fails; allocates
// only by growing the target's lists and the scratch, so with a target of
// fixed capacity and reserved scratch it does not allocate at all.
void renderPreview (PatternPreview& target, const RenderInput& input, RenderScratch& scratch);

// The same with scratch storage of its own (message thread).
void renderPreview (PatternPreview& target, const RenderInput& input);

// With the arranger off: the loop length in 16ths that holds one arp cycle
// of whole grids (2..4096, even); cycleSteps receives that cycle in arp
// steps (the grid length when no chord sounds or no repeat is found).
int patternLoopLength (const RenderInput& input, int& cycleSteps);
