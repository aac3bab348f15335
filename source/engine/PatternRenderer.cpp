/*
 * Renders a loop of notes and CC events from a render input. With the arranger off, the loop
 * length comes from simulating the arp until it repeats, and one stretch fills it; with the
 * arranger on, the length is set in bars and the walk drives the stretch renderer. Passes over the
 * finished list then trim ties, transpose, apply the velocity lane and sort by time. Working
 * memory comes from the caller's scratch, so reserved storage is reused between renders.
 */
#include "engine/PatternRenderer.h"

#include "engine/ArrangerWalk.h"
#include "engine/StepTiming.h"
#include "engine/StretchRenderer.h"

#include <algorithm>
#include <numeric>

namespace
{
constexpr int maxCycleSearch = 4096;

// Arp steps after which, at a whole-grid boundary, the cursor is back where
// it started; 0 when that does not happen within the search limit.
int findArpCycle (const PitchList& chord, const PatternSettings& settings)
{
    const auto gridLength = juce::jlimit (1, gridColumns, settings.gridLength);
    ArpCursor start;
    resetCursor (start);
    auto cursor = start;
    // Seeded the same way on every call, so equal inputs give the same cycle.
    juce::Random random (arpRandomSeed);

    for (int step = 1; step <= maxCycleSearch; ++step)
    {
        // A column without a voice leaves the cursor where it is. If no column has one, the cursor
        // never moves and the first grid boundary already counts as a repeat.
        if (settings.columnHasVoice ((step - 1) % gridLength))
            nextArpNote (cursor, chord, settings.mode, settings.octaves, random);

        // With a grid length of 16, only steps 16, 32, 48 and so on can end the cycle, so the loop
        // holds whole grids.
        if (step % gridLength == 0 && cursor == start)
            return step;
    }

    return 0;
}

// A stable merge sort through the scratch buffer: std::stable_sort would
// take a temporary buffer from the heap on every call.
template <typename Item, typename Less>
void stableSort (std::vector<Item>& items, std::vector<Item>& buffer, Less less)
{
    const auto n = items.size();

    // The renderer mostly appends in time order already.
    if (n < 2 || std::is_sorted (items.begin(), items.end(), less))
        return;

    buffer.resize (n);
    auto* from = items.data();
    auto* to = buffer.data();

    // Each pass merges neighbouring sorted runs and doubles their width. Five items take three
    // passes (widths 1, 2 and 4); a run without a partner is merged with an empty range, which
    // copies it across. On ties std::merge takes from the left run first, which keeps the sort
    // stable.
    for (size_t width = 1; width < n; width *= 2)
    {
        for (size_t left = 0; left < n; left += 2 * width)
        {
            const auto middle = juce::jmin (left + width, n);
            const auto right = juce::jmin (left + 2 * width, n);
            std::merge (from + left, from + middle, from + middle, from + right, to + left, less);
        }

        std::swap (from, to);
    }

    // After an odd number of passes the sorted data lies in the buffer and has to be copied back.
    if (from != items.data())
        std::copy (from, from + n, items.data());
}

// Equal pitches must not overlap with ties on: each note ends where the next
// note of its pitch starts (the first one again, one loop later, for the last).
void makeTiesLegatoSafe (std::vector<PreviewNote>& notes, int loopLength, RenderScratch& scratch)
{
    // Sorts indices by pitch and then start, so the notes themselves keep their places.
    auto& order = scratch.order;
    order.resize (notes.size());
    std::iota (order.begin(), order.end(), size_t { 0 });
    stableSort (order, scratch.orderBuffer, [&] (size_t a, size_t b)
    {
        if (notes[a].pitch != notes[b].pitch)
            return notes[a].pitch < notes[b].pitch;

        return notes[a].start < notes[b].start;
    });

    // Keeps a pitch that occurs once from reaching its own repeat: in a loop of 16 its length is
    // at most 15.99.
    const auto maxLength = loopLength - 0.01;

    for (size_t first = 0; first < order.size();)
    {
        auto last = first;

        while (last + 1 < order.size() && notes[order[last + 1]].pitch == notes[order[first]].pitch)
            ++last;

        for (auto k = first; k <= last; ++k)
        {
            auto& note = notes[order[k]];
            // In a loop of 16 with one pitch at 0 and 12, the first note is cut to at most 12 and
            // the last to 16 - 12 = 4.
            const auto nextStart = k < last ? notes[order[k + 1]].start : notes[order[first]].start + loopLength;
            note.length = juce::jmin (note.length, nextStart - note.start, maxLength);
        }

        first = last + 1;
    }
}

void applyGlobalTranspose (std::vector<PreviewNote>& notes, int semitones)
{
    if (semitones == 0)
        return;

    for (auto& note : notes)
        note.pitch += semitones;

    // Pitches out of range are dropped, not clamped: 120 moved by 24 gives 144 and the note goes.
    // The others keep their order.
    notes.erase (std::remove_if (notes.begin(), notes.end(),
                                 [] (const PreviewNote& n) { return n.pitch < 0 || n.pitch > 127; }),
                 notes.end());
}

void applyVelocityLane (std::vector<PreviewNote>& notes, const std::vector<int>& table)
{
    // A negative table entry, or a step beyond the table, leaves the note's own velocity. An entry
    // of 0 becomes 1, as velocity 0 would mean a note-off.
    for (auto& note : notes)
        if (note.step >= 0 && (size_t) note.step < table.size())
            if (const auto value = table[(size_t) note.step]; value >= 0)
                note.velocity = juce::jlimit (1, 127, value);
}
} // namespace

int patternLoopLength (const RenderInput& input, int& cycleSteps)
{
    const auto state = initialWalkState (input);
    const auto& settings = state.settings;
    const auto chord = buildRenderChord (input.notes, settings.chordSettings(), input.rootPitchClass,
                                         scaleFor (input.scaleIndex, input.customScale));

    const auto found = chord.isEmpty() ? 0 : findArpCycle (chord, settings);
    cycleSteps = found > 0 ? found : juce::jlimit (1, gridColumns, settings.gridLength);

    // Rounded to whole 16ths, at least 2, then made even: 5 steps of length 1.0 give 5, which
    // becomes 6.
    const auto length = juce::jmax (juce::roundToInt (cycleSteps * StepTiming::stepLength (settings.rate)), 2);
    return juce::jmin (length + (length % 2), maxRenderedLoopLength);
}

void RenderScratch::reserve (size_t maxNotes, size_t maxCcEvents, size_t maxLoopLength)
{
    velocityTable.reserve (maxLoopLength);
    order.reserve (maxNotes);
    orderBuffer.reserve (maxNotes);
    noteBuffer.reserve (maxNotes);
    ccBuffer.reserve (maxCcEvents);
}

void renderPreview (PatternPreview& target, const RenderInput& input)
{
    RenderScratch scratch;
    renderPreview (target, input, scratch);
}

void renderPreview (PatternPreview& target, const RenderInput& input, RenderScratch& scratch)
{
    target.clear();
    target.heldNotesRevision = input.heldNotesRevision;

    auto loopLength = input.arrangerEnabled ? input.songWide.lengthBars * 16 : 16;

    if (input.notes.isEmpty())
    {
        target.length = loopLength;
        return;
    }

    int simulatedCycle = 0;

    if (! input.arrangerEnabled)
        loopLength = patternLoopLength (input, simulatedCycle);

    auto state = initialWalkState (input);
    StretchRenderer renderer (target, input, loopLength, scratch.velocityTable);

    if (input.arrangerEnabled)
        ArrangerWalk::walkArrangement (input, loopLength, renderer, state);
    else
        renderer.render (0, loopLength, state);

    if (input.songWide.tiesEnabled)
        makeTiesLegatoSafe (target.notes, loopLength, scratch);

    applyGlobalTranspose (target.notes, input.globalTranspose);

    if (input.laneTargets[0] == -1 || input.laneTargets[1] == -1)
        applyVelocityLane (target.notes, renderer.getVelocityTable());

    stableSort (target.notes, scratch.noteBuffer, [] (const PreviewNote& a, const PreviewNote& b) { return a.start < b.start; });
    stableSort (target.ccEvents, scratch.ccBuffer, [] (const PreviewCc& a, const PreviewCc& b) { return a.time < b.time; });

    const auto stepsRendered = state.stepNumber;
    // The simulated cycle counts only when it is shorter than what was rendered. With the arranger
    // on it stays 0, so the number of rendered steps is used.
    target.cycleLength = simulatedCycle > 0 && simulatedCycle < stepsRendered ? simulatedCycle : stepsRendered;
    target.length = loopLength;
}
