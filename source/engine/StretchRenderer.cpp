/*
 * Renders a stretch in a fixed order: lane events, chord span, arp steps, then step start times.
 * The chord is built once; the span stores its shifted pitches, while the steps get the unshifted
 * chord and the shift separately. In the walk state only the cursor and step number change, so the
 * next stretch continues from them.
 */
#include "engine/StretchRenderer.h"

#include "engine/StepRenderer.h"
#include "engine/StepTiming.h"

#include <cmath>

StretchRenderer::StretchRenderer (PatternPreview& target, const RenderInput& renderInput, int length,
                                  std::vector<int>& velocityTableToUse)
    : pattern (target),
      input (renderInput),
      loopLength (length),
      velocity (renderInput.defaultVelocity()),
      velocityTable (velocityTableToUse)
{
    // Overwrites whatever an earlier render left in the caller's storage, and keeps one entry even
    // for length 0.
    velocityTable.assign ((size_t) juce::jmax (length, 1), -1);
}

void StretchRenderer::render (int from, int to, WalkState& state)
{
    if (from >= to)
        return;

    const auto& settings = state.settings;

    for (size_t lane = 0; lane < (size_t) laneCount; ++lane)
        emitLane (state.lanes[lane], input.laneTargets[lane], from, to, settings.gridLength, velocityTable, pattern);

    StretchShift shift;
    shift.degreeShift = state.degreeShift;
    shift.transpose = state.transpose;
    shift.rootPitchClass = state.rootPitchClass;
    shift.scale = scaleFor (state.scaleIndex, input.customScale);

    const auto chord = buildRenderChord (input.notes, settings.chordSettings(), shift.rootPitchClass, shift.scale);

    ChordSpan span;
    span.fromStep = from;
    span.toStep = to;
    span.keyRoot = state.rootPitchClass;
    span.swing = state.swingOverride;

    PitchList spanPitches;

    // The cap applies before the range test, so a dropped pitch is not replaced by a later chord
    // note.
    for (int i = 0; i < juce::jmin (chord.size(), ChordSpan::maxNotes); ++i)
        if (const auto p = applyShiftUnlimited (chord[i], shift); p >= 0 && p <= 127)
            spanPitches.add (p);

    spanPitches.sortAndRemoveDuplicates();
    span.noteCount = spanPitches.size();
    std::copy (spanPitches.begin(), spanPitches.end(), span.pitches.begin());
    pattern.append (pattern.chordSpans, span);

    const auto d = StepTiming::stepLength (settings.rate);
    const auto firstStep = state.stepNumber;

    if (chord.isEmpty())
    {
        // A silent stretch still counts its steps: 16 steps at d = 1.5 give 10.67, so 11. The 1e-9
        // stops a rounding error from adding one more.
        const auto steps = (int) std::ceil ((to - from) / d - 1e-9);

        if (steps >= 1)
            state.stepNumber += steps;
    }
    else
    {
        StepStretch stretch;
        stretch.from = from;
        stretch.to = to;
        stretch.firstColumn = state.firstColumn;
        stretch.shift = shift;
        stretch.markerSlot = state.markerSlot;
        stretch.velocity = velocity;
        stretch.loopLength = loopLength;
        renderSteps (pattern, chord, input.notes, settings, stretch, state.cursor, state.stepNumber);
    }

    // The difference is what this stretch added, whichever branch ran.
    for (int j = 0; j < state.stepNumber - firstStep; ++j)
        pattern.append (pattern.stepTimes, from + j * d);
}
