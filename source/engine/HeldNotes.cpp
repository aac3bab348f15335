/*
 * Turns incoming key events into a sorted set of held notes and derives chords and loop steps from
 * them. Each block, note messages are taken out of the MIDI buffer and applied to two lists: the
 * keys physically down, and the held notes, which differ from the former only through latch. A
 * change is then published as a snapshot under a sequence lock, so another thread can copy a
 * consistent set. Autoplay reads the held notes and returns synthetic key events in the form
 * processMidi() accepts. The free functions at the end keep no state; the "Auto" voicing memory
 * belongs to the caller.
 */
#include "engine/HeldNotes.h"

#include <cmath>

namespace
{
// Enough for the controllers and other pass-through data of a busy block;
// a larger block grows the scratch buffer once and it stays that size.
constexpr int initialKeptBytes = 8192;
} // namespace

HeldNotes::HeldNotes()
{
    kept.ensureSize ((size_t) initialKeptBytes);
}

// Grows the scratch buffer ahead of time, so that processMidi() need not allocate while it copies
// events; negative sizes count as 0.
void HeldNotes::reserveMidiBytes (int numBytes)
{
    kept.ensureSize ((size_t) juce::jmax (numBytes, 0));
}

// The velocity of the last key press at this pitch; a release does not reset it.
int HeldNotes::getVelocity (int note) const noexcept
{
    return velocities[(size_t) juce::jlimit (0, 127, note)];
}

// Expects note in 0..127, since it indexes the velocity table unchecked; both callers mask or
// limit it first. Returns true when the held set was rebuilt or extended, not when only a velocity
// changed.
bool HeldNotes::noteOn (int note, int velocity) noexcept
{
    velocities[(size_t) note] = (juce::uint8) velocity;

    bool emptied = false;

    // The first press after all latched keys were released replaces the old chord. Clearing and
    // adding happen within one call, so processMidi() never sees the set empty in between.
    if (latchOn && pendingLatchClear)
    {
        held.clear();
        pendingLatchClear = false;
        emptied = true;
    }

    if (! pressed.contains (note))
        pressed.add (note);

    bool appended = false;

    if (! held.contains (note))
    {
        held.add (note);
        appended = true;
    }

    if (appended || emptied)
    {
        held.sort();
        return true;
    }

    return false;
}

bool HeldNotes::noteOff (int note) noexcept
{
    pressed.removeValue (note);

    if (latchOn)
    {
        // Latched notes stay; the next key press starts a new chord.
        if (pressed.isEmpty())
            pendingLatchClear = true;

        return false;
    }

    return held.removeValue (note);
}

// Works on the raw status byte and ignores the channel. Returns whether the held set changed,
// while consumed tells whether it was a note message at all: a repeated note-on is consumed
// without changing the set.
bool HeldNotes::handleEvent (const juce::uint8* data, int numBytes, bool& consumed) noexcept
{
    consumed = false;

    if (numBytes < 3)
        return false;

    const auto type = data[0] & 0xF0;
    const auto note = data[1] & 0x7F;
    const auto velocity = data[2] & 0x7F;

    if (type == 0x90 && velocity > 0)
    {
        consumed = true;
        return noteOn (note, velocity);
    }

    // A note-on with velocity 0 gets here too and counts as a release, as MIDI defines it.
    if (type == 0x80 || type == 0x90)
    {
        consumed = true;
        return noteOff (note);
    }

    return false;
}

bool HeldNotes::handleInjected (const SyntheticNotes& injected) noexcept
{
    bool changed = false;

    for (int i = 0; i < injected.count; ++i)
    {
        const auto& event = injected.events[(size_t) i];
        const auto note = juce::jlimit (0, 127, event.note);

        // The call stands left of the || so that it still runs once changed is true; swapped,
        // later events would be skipped.
        if (event.velocity > 0)
            changed = noteOn (note, juce::jlimit (1, 127, event.velocity)) || changed;
        else
            changed = noteOff (note) || changed;
    }

    return changed;
}

// Applies the block's keys in time order and leaves only the other messages in midi. At most one
// of emptiedAt and filledAt is set at the end: with 60 held, its release at sample 10 and a press
// of 64 at 20 give emptiedAt -1 and filledAt 20. A legato change that never leaves the set empty
// sets neither.
bool HeldNotes::processMidi (juce::MidiBuffer& midi, const SyntheticNotes& injected) noexcept
{
    emptiedAt = -1;
    filledAt = -1;

    // Most blocks bring no key at all.
    if (midi.isEmpty() && injected.count == 0)
        return false;

    bool changed = false;
    bool anyConsumed = false;
    bool injectedDone = injected.count == 0;
    auto wasEmpty = held.isEmpty();

    // Where the held set last went from some notes to none in this block,
    // and from none to some.
    auto noteEmptying = [&] (int sample) {
        const auto empty = held.isEmpty();

        if (empty && ! wasEmpty)
            emptiedAt = sample;
        else if (! empty)
            emptiedAt = -1;

        if (! empty && wasEmpty)
            filledAt = sample;
        else if (empty)
            filledAt = -1;

        wasEmpty = empty;
    };

    kept.clear();

    // The raw bytes are read directly: building a MidiMessage could allocate
    // for long system-exclusive data.
    for (const auto metadata : midi)
    {
        // Synthetic notes stand at sample 0, after the events already there.
        if (! injectedDone && metadata.samplePosition > 0)
        {
            changed = handleInjected (injected) || changed;
            injectedDone = true;
            noteEmptying (0);
        }

        bool consumed = false;
        changed = handleEvent (metadata.data, metadata.numBytes, consumed) || changed;
        noteEmptying (metadata.samplePosition);

        if (consumed)
            anyConsumed = true;
        else
            kept.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
    }

    // Reached with the notes still waiting when the block has no event after sample 0.
    if (! injectedDone)
    {
        changed = handleInjected (injected) || changed;
        noteEmptying (0);
    }

    // The buffer only shrinks, so refilling it keeps within its storage.
    if (anyConsumed)
    {
        midi.clear();

        for (const auto metadata : kept)
            midi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
    }

    if (changed)
        publishSnapshot();

    return changed;
}

// Updates the key state without altering the buffer, and reports no emptying or filling position
// for the block.
bool HeldNotes::followKeys (const juce::MidiBuffer& midi) noexcept
{
    bool changed = false;

    for (const auto metadata : midi)
    {
        bool consumed = false;
        changed = handleEvent (metadata.data, metadata.numBytes, consumed) || changed;
    }

    emptiedAt = -1;
    filledAt = -1;

    if (changed)
        publishSnapshot();

    return changed;
}

bool HeldNotes::setLatch (bool shouldLatch) noexcept
{
    if (shouldLatch == latchOn)
        return false;

    latchOn = shouldLatch;

    if (latchOn)
        return false;

    // Without latch only the keys still down remain. They were stored in the order pressed, hence
    // the sort.
    held = pressed;
    held.sort();
    pendingLatchClear = false;
    publishSnapshot();
    return true;
}

// Latch mode itself and the stored velocities stay as they are.
void HeldNotes::clearAll() noexcept
{
    held.clear();
    pressed.clear();
    pendingLatchClear = false;
    publishSnapshot();
}

int HeldNotes::averageVelocity() const noexcept
{
    int sum = 0, count = 0;

    for (auto note : held)
    {
        if (const auto v = velocities[(size_t) note]; v > 0)
        {
            sum += v;
            ++count;
        }
    }

    // With no velocity to average, 100 is used, the same as Autoplay gives its notes.
    if (count == 0)
        return 100;

    return juce::jlimit (1, 127, sum / count);
}

void HeldNotes::publishSnapshot() noexcept
{
    snapshotLock.write ([this] {
        const auto count = juce::jmin (held.size(), snapshotCapacity);

        for (int i = 0; i < count; ++i)
        {
            snapshotNotes[(size_t) i].store (held[i], std::memory_order_release);
            snapshotVelocities[(size_t) i].store (velocities[(size_t) held[i]],
                                                  std::memory_order_release);
        }

        snapshotCount.store (count, std::memory_order_release);
        // Counted up inside the write, so a copied revision belongs to the notes copied with it.
        revision.fetch_add (1, std::memory_order_acq_rel);
    });
}

HeldNotesSnapshot HeldNotes::copySnapshot() const noexcept
{
    HeldNotesSnapshot copy;

    snapshotLock.read ([this, &copy] {
        // Clearing inside the read makes a repeated attempt start over instead of appending to a
        // torn copy.
        copy.notes.clear();
        const auto count = juce::jlimit (0, snapshotCapacity,
                                         snapshotCount.load (std::memory_order_acquire));

        for (int i = 0; i < count; ++i)
        {
            copy.notes.add (snapshotNotes[(size_t) i].load (std::memory_order_acquire));
            copy.velocities[(size_t) i] = snapshotVelocities[(size_t) i].load (std::memory_order_acquire);
        }

        copy.revision = revision.load (std::memory_order_acquire);
    });

    return copy;
}

// Compares the note it wants with the one it last started, -1 for none, and returns the events
// that lead from one to the other.
SyntheticNotes Autoplay::step (const HeldNotes& heldNotes, const AutoplayInputs& inputs) noexcept
{
    const auto playing = inputs.standalone ? inputs.standalonePlaying
                                           : (inputs.autoplayOn && inputs.hostPlaying);

    // Nothing sounds and nothing should: most blocks of most sessions.
    if (! playing && note < 0)
        return {};

    const auto& held = heldNotes.getHeld();

    // A key played by the user takes over.
    bool suppressed = false;

    for (auto p : held)
        if (p != note)
            suppressed = true;

    auto wanted = -1;

    if (! suppressed && playing)
    {
        auto rootPitchClass = juce::jmax (rootPitchClassForChoice (inputs.rootChoice), 0);

        // A pattern root of 0 or more overrides the root choice, so wanted lies in 60..71.
        if (inputs.patternRootPitchClass >= 0)
            rootPitchClass = inputs.patternRootPitchClass % 12;

        wanted = 60 + rootPitchClass;
    }

    SyntheticNotes events;

    // The note should be sounding but has left the held set, for example through clearAll(), so it
    // is pressed again.
    if (wanted == note && wanted >= 0 && ! held.contains (wanted))
        events.add (wanted, 100);

    // The release comes before the new press: a root moving from 0 to 7 gives 60 off, then 67 on.
    if (wanted != note)
    {
        if (note >= 0)
            events.add (note, 0);

        if (wanted >= 0)
            events.add (wanted, 100);

        note = wanted;
    }

    return events;
}

int Autoplay::loopStepAt (double position, int loopLength) noexcept
{
    if (loopLength < 1 || ! std::isfinite (position))
        return -1;

    // Every block asks: the remainder of the whole step is taken in
    // integers, without fmod's long division, wherever the step fits.
    if (constexpr double wholeLimit = 1.0e15; std::abs (position) < wholeLimit)
    {
        // The remainder takes the sign of the position, so negative steps are shifted up: -0.5
        // floors to -1 and becomes step 15 of 16.
        const auto step = (juce::int64) std::floor (position) % loopLength;
        return (int) (step < 0 ? step + loopLength : step);
    }

    auto step = std::floor (std::fmod (position, (double) loopLength));

    if (step < 0.0)
        step += loopLength;

    return juce::jlimit (0, loopLength - 1, (int) step);
}

PitchList buildLiveChord (const PitchList& heldNotes, const ChordSettings& settings, int rootPitchClass,
                          const ScaleInfo& scale, PitchList& previousChord) noexcept
{
    PitchList chord;

    if (heldNotes.isEmpty())
        return chord;

    if (settings.inputEnabled)
    {
        // Only the lowest held note decides the chord.
        auto lowest = heldNotes.getFirst();

        for (auto p : heldNotes)
            lowest = juce::jmin (lowest, p);

        chord = buildChord (lowest, settings.chordType, settings.voicing, settings.bass,
                            rootPitchClass, scale, previousChord);

        // The shift follows the voicing, so it never enters the "Auto" memory. Limiting can merge
        // notes: 110 and 115 raised two octaves both become 127, and the duplicate is removed
        // below.
        if (settings.octave != 0)
            for (auto& p : chord)
                p = juce::jlimit (0, 127, p + 12 * settings.octave);
    }
    else
    {
        chord = voiceHeldNotes (heldNotes, settings.voicing, previousChord);
    }

    chord.sortAndRemoveDuplicates();
    return chord;
}

PitchList buildRenderChord (const PitchList& notes, const ChordSettings& settings, int rootPitchClass,
                            const ScaleInfo& scale) noexcept
{
    // An empty memory for each call makes the result depend on the arguments alone and leaves the
    // live chord's memory untouched.
    PitchList freshMemory;
    return buildLiveChord (notes, settings, rootPitchClass, scale, freshMemory);
}

int globalTransposeSemitones (int transposeChoice) noexcept
{
    // Choice 0 is +24, 2 is no shift and 4 is -24.
    return 24 - 12 * juce::jlimit (0, 4, transposeChoice);
}

// Notes leaving 0..127 are dropped, not limited, so no false pitches pile up at the edges: 120
// raised by 12 disappears.
PitchList transposeDroppingOutside (const PitchList& pitches, int semitones) noexcept
{
    if (semitones == 0)
        return pitches;

    PitchList moved;

    for (auto p : pitches)
        if (const auto q = p + semitones; q >= 0 && q <= 127)
            moved.add (q);

    return moved;
}

int selfPlayNote (int rootChoice) noexcept
{
    const auto choice = juce::jlimit (0, 12, rootChoice);
    // Choices 0 and 1 both give 60; 12 gives 71.
    return choice == 0 ? 60 : 59 + choice;
}
