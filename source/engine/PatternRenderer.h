#pragma once

#include "engine/PatternPreview.h"
#include "engine/RenderInput.h"

// Renders one whole loop from a render input: the arranger walk (or the
// single stretch with the arranger off), ties, the global transpose, the
// velocity lane and the final ordering. The target's generation is left
// alone (the preview set stamps it on publication). Message thread; never
// fails, allocates only inside target and on its own stack.
void renderPreview (PatternPreview& target, const RenderInput& input);

// With the arranger off: the loop length in 16ths that holds one arp cycle
// of whole grids (2..4096, even); cycleSteps receives that cycle in arp
// steps (the grid length when no chord sounds or no repeat is found).
int patternLoopLength (const RenderInput& input, int& cycleSteps);
