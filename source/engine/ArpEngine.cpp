#include "engine/ArpEngine.h"

#include "engine/ShortMidi.h"
#include "engine/StepTiming.h"

#include <algorithm>
#include <cmath>

namespace
{
// Widens the windows of the binary searches, so that rounding can only add
// candidates; each candidate is then tested exactly.
constexpr double searchMargin = 1.0e-6;

// A swung position lies at most half a 16th after its unswung one.
constexpr double maxSwingDelay = 0.5;

// Blocks much longer than the loop (absurd tempi) play at most this many
// passes of it; later passes would land on the block's last sample anyway.
constexpr int maxLoopPassesPerBlock = 64;

// The nearest sample, limited to 0..last; halves away from zero.
int sampleIndex (double samples, int last) noexcept
{
    const auto rounded = std::round (samples);

    if (! (rounded > 0.0))
        return 0;

    return rounded >= (double) last ? last : (int) rounded;
}

// A synced block owns the positions whose nearest sample is one of its own:
// its window on the loop starts half a sample before its first sample. An
// event's offset from the window's start is then its sample plus a half.
constexpr double halfSample = 0.5;

int sampleInWindow (double offsetInWindow, int last) noexcept
{
    const auto whole = std::floor (offsetInWindow);

    if (! (whole > 0.0))
        return 0;

    return whole >= (double) last ? last : (int) whole;
}

// The swing of a position: a span's override when it carries one, else the
// block's own.
double swingAt (const PatternPreview& pattern, double position, float blockSwing) noexcept
{
    const auto whole = std::floor (position);

    if (whole > -2.0e9 && whole < 2.0e9)
        if (const auto* span = pattern.findSpan ((int) whole); span != nullptr && span->swing >= 0.0f)
            return (double) juce::jmin (span->swing, 1.0f);

    return (double) juce::jlimit (0.0f, 1.0f, blockSwing);
}

double swungSamples (const PatternPreview& pattern, double position, float blockSwing, double samplesPer16th) noexcept
{
    return StepTiming::swingPosition (position, swingAt (pattern, position, blockSwing)) * samplesPer16th;
}

// A note's end as a loop position, reduced into the loop.
double endInLoop (double end, double loopLength) noexcept
{
    return end >= loopLength ? std::fmod (end, loopLength) : end;
}

// Where a position in samples falls: the pass of the loop and the offset in
// it, 0 <= offset < loopSamples. The same position always gives the same
// answer, so consecutive blocks meet without a gap or an overlap.
struct LoopPoint
{
    double pass = 0.0;
    double offset = 0.0;
};

LoopPoint toLoopPoint (double samples, double loopSamples) noexcept
{
    // The remainder of a whole number of passes is exact in a double, and a
    // fused multiply-add rounds only once, so with the right pass the
    // offset is the true remainder (as fmod's, without its long division).
    auto pass = std::floor (samples / loopSamples);
    auto offset = std::fma (-pass, loopSamples, samples);

    if (offset < 0.0)
        offset = std::fma (-(pass -= 1.0), loopSamples, samples);
    else if (! (offset < loopSamples))
        offset = std::fma (-(pass += 1.0), loopSamples, samples);

    if (! (offset >= 0.0 && offset < loopSamples))
        offset = 0.0;

    return { pass, offset };
}

template <typename Item, typename Key>
std::size_t firstAtOrAfter (const std::vector<Item>& items, double value, Key key) noexcept
{
    return (std::size_t) (std::lower_bound (items.begin(), items.end(), value,
                                            [key] (const Item& item, double wanted) { return key (item) < wanted; })
                          - items.begin());
}

// The same, for searches that mostly move on a little from the last one, as
// block follows block: the last answer, or the one after it, is taken when
// it is still the first at or after value, and searched for otherwise.
template <typename Item, typename Key>
std::size_t firstAtOrAfter (const std::vector<Item>& items, double value, Key key, std::size_t& hint) noexcept
{
    const auto size = items.size();
    auto isFirstAtOrAfter = [&] (std::size_t index) {
        return index <= size && (index == 0 || key (items[index - 1]) < value)
               && (index == size || ! (key (items[index]) < value));
    };

    if (! isFirstAtOrAfter (hint) && ! isFirstAtOrAfter (++hint))
        hint = firstAtOrAfter (items, value, key);

    return hint;
}

double noteStart (const PreviewNote& note) noexcept { return note.start; }
double ccTime (const PreviewCc& event) noexcept { return event.time; }
} // namespace

bool ArpEngine::startNote (int pitch, int velocity, int sample, int channel, juce::MidiBuffer& output) noexcept
{
    // An untracked note-on could never be ended, so a full list refuses it.
    if (pitch < 0 || pitch > 127 || sounding.isFull())
        return false;

    sounding.add (pitch);
    ShortMidi::noteOn (output, channel, pitch, velocity, sample);
    return true;
}

void ArpEngine::endNote (int pitch, int sample, int channel, juce::MidiBuffer& output) noexcept
{
    ShortMidi::noteOff (output, channel, pitch, sample);
    sounding.removeFirst (pitch);
}

void ArpEngine::flush (juce::MidiBuffer* output, int channel, int sample) noexcept
{
    if (output != nullptr)
        for (auto pitch : sounding)
            ShortMidi::noteOff (*output, channel, pitch, juce::jmax (sample, 0));

    sounding.clear();
    pendingOffs.clear();
    freePendingOffs.clear();
}

//==============================================================================
void ArpEngine::playSynced (const PatternPreview& pattern, double blockStart, double blockEnd, double catchUpFrom,
                            double samplesPer16th, float swing, int numSamples, int channel,
                            bool notesAllowed, juce::MidiBuffer& output) noexcept
{
    playSynced (pattern, blockStart, blockEnd, catchUpFrom, samplesPer16th, swing, numSamples, channel,
                SyncedLimits { blockStart, notesAllowed ? numSamples : 0 }, output);
}

void ArpEngine::playSynced (const PatternPreview& pattern, double blockStart, double blockEnd, double catchUpFrom,
                            double samplesPer16th, float swing, int numSamples, int channel,
                            SyncedLimits limits, juce::MidiBuffer& output) noexcept
{
    if (! (samplesPer16th > 0.0) || numSamples < 1 || ! std::isfinite (blockStart) || ! std::isfinite (blockEnd))
        return;

    const auto loopLength = (double) juce::jmax (pattern.length, 1);

    if (previousLoopLength > 0.0 && loopLength > previousLoopLength)
        carryPendingIntoLongerLoop (blockStart, previousLoopLength, loopLength);

    previousLoopLength = loopLength;
    const auto first = juce::jlimit (0, numSamples - 1, limits.firstSample);
    endPendingBeyondLoop (loopLength, first, channel, output);

    // Caught up to where the block's own window starts, so that blockStart note on
    // its first sample is started once.
    if (const auto windowStart = blockStart - halfSample / samplesPer16th; limits.notesUntil > first && windowStart > catchUpFrom)
        catchUp (pattern, windowStart, catchUpFrom, first, channel, output);

    // The block's start and end are located on the loop independently, so
    // each block ends exactly where the next one starts.
    const auto loopSamples = loopLength * samplesPer16th;
    const auto startSamples = blockStart * samplesPer16th - halfSample;
    const auto endSamples = blockEnd * samplesPer16th - halfSample;
    const auto start = std::equal_to<>() (startSamples, lastEnd.samples) && std::equal_to<>() (loopSamples, lastEnd.loopSamples)
                           ? LoopPoint { lastEnd.pass, lastEnd.offset }
                           : toLoopPoint (startSamples, loopSamples);
    const auto end = toLoopPoint (endSamples, loopSamples);
    lastEnd = { endSamples, loopSamples, end.pass, end.offset };
    const auto skipBefore = limits.playFrom > blockStart ? (limits.playFrom - blockStart) * samplesPer16th - searchMargin + first : -1.0;
    const SyncedBlock block { pattern, samplesPer16th, swing, numSamples - 1, channel, output, skipBefore,
                              limits.notesUntil };

    if (end.pass <= start.pass)
    {
        if (! (end.pass < start.pass) && end.offset > start.offset)
            playSegment (block, { start.offset, end.offset, (double) first });

        return;
    }

    playSegment (block, { start.offset, loopSamples, (double) first });

    // Each further pass of the loop that the block reaches, the last one
    // only up to the block's end.
    const auto passes = end.pass - start.pass;
    const auto wraps = (int) juce::jmin (passes, (double) maxLoopPassesPerBlock);

    for (int pass = 1; pass <= wraps; ++pass)
    {
        const auto endsInThisPass = pass == wraps && passes <= (double) maxLoopPassesPerBlock;
        playSegment (block, { 0.0, endsInThisPass ? end.offset : loopSamples, pass * loopSamples - start.offset + first });
    }
}

void ArpEngine::carryPendingIntoLongerLoop (double blockStart, double oldLength, double newLength) noexcept
{
    // The same host position lies elsewhere in a longer loop: a note keeps
    // the time it has left instead of waiting for its old end to come round.
    auto loopPosition = [blockStart] (double length) {
        const auto position = std::fmod (blockStart, length);
        return position < 0.0 ? position + length : position;
    };

    const auto oldPosition = loopPosition (oldLength);
    const auto newPosition = loopPosition (newLength);

    for (int i = 0; i < pendingOffs.size(); ++i)
    {
        auto remaining = pendingOffs[i].end - oldPosition;

        if (remaining < 0.0)
            remaining += oldLength;

        const auto end = newPosition + remaining;
        pendingOffs[i].end = end >= newLength ? end - newLength : end;
    }
}

void ArpEngine::endPendingBeyondLoop (double loopLength, int sample, int channel, juce::MidiBuffer& output) noexcept
{
    // A re-render shortened the loop: these ends would never come round.
    for (int i = 0; i < pendingOffs.size();)
    {
        if (pendingOffs[i].end >= loopLength)
        {
            endNote (pendingOffs[i].pitch, sample, channel, output);
            pendingOffs.removeAt (i);
        }
        else
        {
            ++i;
        }
    }
}

void ArpEngine::catchUp (const PatternPreview& pattern, double windowStart, double catchUpFrom, int sample,
                         int channel, juce::MidiBuffer& output) noexcept
{
    const auto& notes = pattern.notes;

    if (notes.empty())
        return;

    const auto loopLength = (double) juce::jmax (pattern.length, 1);
    const auto earliest = windowStart - juce::jmin (loopLength, windowStart - catchUpFrom);

    auto tryNote = [&] (const PreviewNote& note) {
        const auto occurrence = note.start + loopLength * std::ceil ((earliest - note.start) / loopLength);

        if (earliest <= occurrence && occurrence < windowStart && windowStart < occurrence + note.length)
            if (startNote (note.pitch, note.velocity, sample, channel, output)
                && ! pendingOffs.add ({ endInLoop (note.start + note.length, loopLength), note.pitch }))
                endNote (note.pitch, sample, channel, output);
    };

    // A note's occurrence after the earliest is start + loopsBack * loopLength;
    // loopsBack falls as the start grows, so the windows below come in note
    // order.
    const auto mostLoopsBack = std::ceil ((earliest - notes.front().start) / loopLength);
    const auto fewestLoopsBack = std::ceil ((earliest - notes.back().start) / loopLength);

    if (! (mostLoopsBack - fewestLoopsBack < 8.0))
    {
        // Starts spread over many loops: no pattern the renderer makes.
        for (const auto& note : notes)
            tryNote (note);

        return;
    }

    const auto margin = searchMargin * juce::jmax (1.0, loopLength);
    std::size_t index = 0;

    for (auto loopsBack = mostLoopsBack; loopsBack >= fewestLoopsBack; loopsBack -= 1.0)
    {
        const auto from = earliest - loopsBack * loopLength - margin;
        const auto to = windowStart - loopsBack * loopLength + margin;
        index = juce::jmax (index, firstAtOrAfter (notes, from, noteStart));

        for (; index < notes.size() && notes[index].start < to; ++index)
            tryNote (notes[index]);
    }
}

void ArpEngine::playSegment (const SyncedBlock& block, const Segment& segment) noexcept
{
    // At one sample: note-offs, then note-ons, then controllers.
    endPendingInSegment (block, segment);

    if (block.notesUntil > 0)
        startNotesInSegment (block, segment);

    sendLaneEventsInSegment (block, segment);
}

void ArpEngine::endPendingInSegment (const SyncedBlock& block, const Segment& segment) noexcept
{
    for (int i = 0; i < pendingOffs.size();)
    {
        const auto off = pendingOffs[i];
        const auto time = swungSamples (block.pattern, off.end, block.swing, block.samplesPer16th);

        if (segment.from <= time && time < segment.to)
        {
            endNote (off.pitch, sampleInWindow (time - segment.from + segment.offset, block.last), block.channel, block.output);
            pendingOffs.removeAt (i);
        }
        else
        {
            ++i;
        }
    }
}

void ArpEngine::startNotesInSegment (const SyncedBlock& block, const Segment& segment) noexcept
{
    const auto& notes = block.pattern.notes;
    const auto loopLength = (double) juce::jmax (block.pattern.length, 1);
    const auto samplesPer16th = block.samplesPer16th;
    const auto lowestStart = segment.from / samplesPer16th - maxSwingDelay - searchMargin;
    const auto highestStart = segment.to / samplesPer16th + searchMargin;

    for (auto index = firstAtOrAfter (notes, lowestStart, noteStart, noteSearchHint);
         index < notes.size() && notes[index].start < highestStart; ++index)
    {
        const auto& note = notes[index];
        const auto time = swungSamples (block.pattern, note.start, block.swing, samplesPer16th);

        if (! (segment.from <= time && time < segment.to))
            continue;

        const auto offset = time - segment.from + segment.offset;
        const auto sample = sampleInWindow (offset, block.last);

        if (offset < block.skipBefore || sample >= block.notesUntil)
            continue;

        if (! startNote (note.pitch, note.velocity, sample, block.channel, block.output))
            continue;

        const PendingOff off { endInLoop (note.start + note.length, loopLength), note.pitch };
        const auto endTime = swungSamples (block.pattern, off.end, block.swing, samplesPer16th);

        if (time <= endTime && endTime < segment.to)
            endNote (off.pitch, sampleInWindow (endTime - segment.from + segment.offset, block.last), block.channel, block.output);
        else if (! pendingOffs.add (off))
            endNote (off.pitch, sample, block.channel, block.output);
    }
}

void ArpEngine::sendLaneEventsInSegment (const SyncedBlock& block, const Segment& segment) noexcept
{
    const auto& events = block.pattern.ccEvents;
    const auto samplesPer16th = block.samplesPer16th;
    const auto lowestTime = segment.from / samplesPer16th - maxSwingDelay - searchMargin;
    const auto highestTime = segment.to / samplesPer16th + searchMargin;

    for (auto index = firstAtOrAfter (events, lowestTime, ccTime, laneSearchHint);
         index < events.size() && events[index].time < highestTime; ++index)
    {
        const auto& event = events[index];
        const auto time = swungSamples (block.pattern, event.time, block.swing, samplesPer16th);

        if (segment.from <= time && time < segment.to && time - segment.from + segment.offset >= block.skipBefore)
            ShortMidi::controller (block.output, block.channel, event.controller, event.value,
                                   sampleInWindow (time - segment.from + segment.offset, block.last));
    }
}

//==============================================================================
void ArpEngine::playFree (const PatternPreview& pattern, FreeRunClock& clock, float hz, int numSamples,
                          double sampleRate, int channel, juce::MidiBuffer& output) noexcept
{
    if (numSamples < 1 || ! (sampleRate > 0.0))
        return;

    auto& phase = clock.phase;
    auto& stepCounter = clock.stepCounter;

    const auto rate = (double) juce::jlimit (0.1f, 50.0f, hz);
    const auto samplesPerStep = sampleRate / rate;
    const auto last = numSamples - 1;
    const auto startPhase = phase;
    const auto endPhase = startPhase + (double) numSamples * rate / sampleRate;
    phase = endPhase;

    const auto cycle = juce::jmax (pattern.cycleLength, 1);
    stepCounter = ((stepCounter % cycle) + cycle) % cycle;

    auto sampleOf = [&] (double stepPhase) { return (stepPhase - startPhase) * samplesPerStep; };

    // The rest of the step the clock is in; a clock restarted inside the
    // block (negative phase) is in none yet.
    if (startPhase > 0.0 && std::floor (startPhase) < startPhase)
        sendFreeLaneEvents (pattern, (stepCounter + cycle - 1) % cycle, std::ceil (startPhase) - 1.0, startPhase,
                            juce::jmin (endPhase, std::ceil (startPhase)), startPhase, samplesPerStep, last, channel, output);

    const auto& notes = pattern.notes;

    for (auto boundaryPhase = std::ceil (startPhase); boundaryPhase <= std::ceil (endPhase) - 1.0; boundaryPhase += 1.0)
    {
        const auto boundary = sampleIndex (sampleOf (boundaryPhase), last);

        for (int i = 0; i < freePendingOffs.size();)
        {
            if (const auto off = freePendingOffs[i]; off.end < boundaryPhase + 0.0001)
            {
                endNote (off.pitch, sampleIndex (sampleOf (off.end), boundary), channel, output);
                freePendingOffs.removeAt (i);
            }
            else
            {
                ++i;
            }
        }

        // Notes are in start order, so their step numbers ascend.
        auto index = (std::size_t) (std::lower_bound (notes.begin(), notes.end(), stepCounter,
                                                      [] (const PreviewNote& candidate, int number) { return candidate.stepNumber < number; })
                                    - notes.begin());

        for (; index < notes.size() && notes[index].stepNumber == stepCounter; ++index)
        {
            const auto& note = notes[index];

            if (! startNote (note.pitch, note.velocity, boundary, channel, output))
                continue;

            if (! freePendingOffs.add ({ boundaryPhase + note.length / juce::jmax (note.stepLength, 0.000001), note.pitch }))
                endNote (note.pitch, boundary, channel, output);
        }

        sendFreeLaneEvents (pattern, stepCounter, boundaryPhase, boundaryPhase, juce::jmin (endPhase, boundaryPhase + 1.0), startPhase, samplesPerStep, last, channel, output);
        stepCounter = (stepCounter + 1) % cycle;
        clock.stepIndex = pattern.cycleLength >= 1 ? (pattern.cycleLength + stepCounter - 1) % pattern.cycleLength : -1;
    }

    for (int i = 0; i < freePendingOffs.size();)
    {
        if (const auto off = freePendingOffs[i]; off.end < endPhase)
        {
            endNote (off.pitch, sampleIndex (sampleOf (off.end), last), channel, output);
            freePendingOffs.removeAt (i);
        }
        else
        {
            ++i;
        }
    }
}

void ArpEngine::sendFreeLaneEvents (const PatternPreview& pattern, int step, double stepPhase, double from,
                                    double to, double blockStartPhase, double samplesPerStep, int last, int channel,
                                    juce::MidiBuffer& output) const noexcept
{
    const auto& times = pattern.stepTimes;

    if (step < 0 || step >= (int) times.size())
        return;

    const auto stepStart = times[(std::size_t) step];
    const auto stepEnd = step + 1 < (int) times.size() ? times[(std::size_t) step + 1] : (double) pattern.length;
    const auto stepLength = stepEnd - stepStart;

    if (! (stepLength > 0.0))
        return;

    const auto& events = pattern.ccEvents;
    const auto lowest = stepStart + (from - stepPhase) * stepLength;
    const auto highest = stepStart + (to - stepPhase) * stepLength;

    for (auto index = firstAtOrAfter (events, lowest, ccTime); index < events.size() && events[index].time < highest; ++index)
    {
        const auto& event = events[index];
        const auto eventPhase = (event.time - stepStart) / stepLength + stepPhase;
        ShortMidi::controller (output, channel, event.controller, event.value,
                               sampleIndex ((eventPhase - blockStartPhase) * samplesPerStep, last));
    }
}

//==============================================================================
void ArpEngine::setDisplayChord (const int* pitches, int count) noexcept
{
    const auto size = juce::jlimit (0, maxDisplayNotes, count);

    if (size == displayChord.size() && std::equal (pitches, pitches + size, displayChord.data()))
        return;

    displayChord.clear();

    for (int i = 0; i < size; ++i)
        displayChord.add (pitches[i]);

    displayLock.write ([this] {
        for (int i = 0; i < displayChord.size(); ++i)
            displayPitches[(std::size_t) i].store (displayChord[i], std::memory_order_release);

        displayCount.store (displayChord.size(), std::memory_order_release);
    });
}

PitchList ArpEngine::getDisplayChord() const noexcept
{
    PitchList chord;

    displayLock.read ([this, &chord] {
        chord.clear();
        const auto count = juce::jlimit (0, maxDisplayNotes, displayCount.load (std::memory_order_acquire));

        for (int i = 0; i < count; ++i)
            chord.add (displayPitches[(std::size_t) i].load (std::memory_order_acquire));
    });

    return chord;
}
