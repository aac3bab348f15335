#pragma once

#include "engine/ArpOrder.h"
#include "engine/PatternPreview.h"
#include "engine/PatternSettings.h"
#include "engine/PitchList.h"
#include "engine/Scales.h"

#include <array>
#include <vector>

// The arranger's pitch moves over one stretch: a shift by scale degrees
// (semitones n * 12 / 7 with the root "Off") and then by semitones.
struct StretchShift
{
    int degreeShift = 0;
    int transpose = 0;
    int rootPitchClass = -1; // -1 for root "Off"
    ScaleInfo scale;
};

// The pitch moved by the stretch's degree shift and transpose, limited to 0..127.
int applyShift (int pitch, const StretchShift& shift) noexcept;

// The same move without the final limit, for callers that drop pitches
// leaving 0..127 instead of limiting them.
int applyShiftUnlimited (int pitch, const StretchShift& shift) noexcept;

// One stretch of steps to render: the part of the loop between two markers.
struct StepStretch
{
    double from = 0.0;
    double to = 0.0;
    int firstColumn = 0;
    StretchShift shift;
    int markerSlot = -1;
    int velocity = 100;
    double loopLength = 16.0;
};

// Renders the arp steps of one stretch into notes. chord is the stretch's
// chord (buildRenderChord), inputNotes the render's ascending note list. The
// cursor and the step number carry over between stretches. Appends notes in
// time order (to the pattern's notes) and may lengthen tied notes it
// appended itself. Allocates only by growing the pattern's notes.
void renderSteps (PatternPreview& pattern, const PitchList& chord, const PitchList& inputNotes,
                  const PatternSettings& settings, const StepStretch& stretch, ArpCursor& cursor,
                  int& stepNumber);

// The lane events of one stretch [from, to) at 16th resolution, repeating
// every gridLength steps. destination -2 is off, -1 writes velocityTable
// (indexed by 16th step; steps outside the table are ignored), 0..127 adds
// controller events. Lane values outside 0..127 (-1 = empty) are skipped.
void emitLane (const std::array<int, gridColumns>& lane, int destination, int from, int to, int gridLength,
               std::vector<int>& velocityTable, PatternPreview& pattern);
