#pragma once

#include "engine/Chords.h"
#include "engine/PitchList.h"
#include "engine/Scales.h"
#include "engine/SequenceLock.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

// Note events that the Autoplay step adds to a block as if they had been
// inserted at sample 0 of the incoming MIDI (after the events already there).
// Velocity 0 is a note-off.
struct SyntheticNotes
{
    struct Event
    {
        int note = 0;
        int velocity = 0;
    };

    std::array<Event, 2> events {};
    int count = 0;

    void add (int note, int velocity) noexcept
    {
        if (count < (int) events.size())
            events[(size_t) count++] = { note, velocity };
    }
};

// A consistent copy of the published held notes.
struct HeldNotesSnapshot
{
    PitchList notes; // ascending, at most 32
    std::array<juce::uint8, 32> velocities {}; // velocities[i] belongs to notes[i]
    int revision = 0; // heldNotesRevision of this copy
};

// The notes the arpeggiator works from: consumes note-ons and note-offs of
// all channels, applies Latch, remembers velocities and publishes the lowest
// 32 notes for the message thread.
//
// Everything except copySnapshot and getRevision belongs to the audio thread.
// The tracked sets have fixed storage and the events that pass through are
// staged in a buffer reserved up front (reserveMidiBytes), so the audio
// thread does not allocate. The snapshot is published under a sequence lock
// over atomic elements, so neither side waits on the other.
class HeldNotes final
{
public:
    static constexpr int snapshotCapacity = 32;

    HeldNotes();

    // Audio thread. Removes every note-on and note-off from the buffer (the
    // injected events count as if they were at sample 0), keeps all other
    // events in order at their sample positions, and returns true when the
    // held set changed.
    bool processMidi (juce::MidiBuffer& midi, const SyntheticNotes& injected = {}) noexcept;

    // Audio thread: follows the keys of a block that passes through
    // untouched (the host's bypass), so that a key let go meanwhile is not
    // held afterwards. Returns true when the held set changed.
    bool followKeys (const juce::MidiBuffer& midi) noexcept;

    // Audio thread: the sample of the event with which the last processMidi
    // released the last held note, -1 unless that block ended with nothing
    // held after holding something.
    int getEmptiedAt() const noexcept { return emptiedAt; }

    // Audio thread: the sample at which the last processMidi went from
    // nothing held to some notes, -1 unless that block ended holding notes
    // it started without.
    int getFilledAt() const noexcept { return filledAt; }

    // Audio thread, once per block before processMidi. Switching Latch off
    // drops every note no longer physically down; returns true when that
    // rewrote the held set (and so bumped the revision).
    bool setLatch (bool shouldLatch) noexcept;

    // Audio thread: prepareToPlay and Panic.
    void clearAll() noexcept;

    // Audio thread: integer mean of the held notes' non-zero velocities
    // (1..127), 100 when none.
    int averageVelocity() const noexcept;

    // Audio thread readers of the tracked state.
    const PitchList& getHeld() const noexcept { return held; }
    const PitchList& getPressed() const noexcept { return pressed; }
    bool isLatchOn() const noexcept { return latchOn; }
    bool isLatchClearPending() const noexcept { return pendingLatchClear; }
    int getVelocity (int note) const noexcept;

    // Any thread.
    int getRevision() const noexcept { return revision.load (std::memory_order_acquire); }
    HeldNotesSnapshot copySnapshot() const noexcept;

    // Message thread, while the audio thread is not running (e.g. in
    // prepareToPlay): room for the non-note events of one block, so that
    // filtering a block does not allocate.
    void reserveMidiBytes (int numBytes);

private:
    bool noteOn (int note, int velocity) noexcept;
    bool noteOff (int note) noexcept;
    bool handleEvent (const juce::uint8* data, int numBytes, bool& consumed) noexcept;
    bool handleInjected (const SyntheticNotes& injected) noexcept;
    void publishSnapshot() noexcept;

    PitchList held; // ascending, distinct
    PitchList pressed; // in press order, distinct
    bool latchOn = false;
    bool pendingLatchClear = false;
    int emptiedAt = -1;
    int filledAt = -1;
    std::array<juce::uint8, 128> velocities {};

    juce::MidiBuffer kept; // scratch for the events that stay

    SequenceLock snapshotLock;
    std::array<std::atomic<int>, snapshotCapacity> snapshotNotes {};
    std::array<std::atomic<juce::uint8>, snapshotCapacity> snapshotVelocities {};
    std::atomic<int> snapshotCount { 0 };
    std::atomic<int> revision { 0 };

    JUCE_DECLARE_NON_COPYABLE (HeldNotes)
};

// What the Autoplay step reads in one block (plain values).
struct AutoplayInputs
{
    bool standalone = false; // running in the standalone wrapper
    bool standalonePlaying = false; // its Play button (standalone only)
    bool autoplayOn = false; // `autoplay` > 0.5 (plug-in only)
    bool hostPlaying = false; // the transport is playing
    int rootChoice = 1; // `root` choice, 0 "Off"

    // The root pitch class of the published chord span under the playhead
    // when the arp is on, the transport plays and a pattern with chord spans
    // exists; -1 otherwise, or when that span's root is "Off".
    int patternRootPitchClass = -1;
};

// Lets the plug-in play by itself from the current root by holding one
// synthetic note, which a played key takes over. Audio thread.
class Autoplay final
{
public:
    // Decides this block's synthetic note and returns the events to pass to
    // HeldNotes::processMidi with the block's MIDI.
    SyntheticNotes step (const HeldNotes& heldNotes, const AutoplayInputs& inputs) noexcept;

    // Panic and prepareToPlay: no synthetic note sounds any more.
    void reset() noexcept { note = -1; }

    int getNote() const noexcept { return note; }

    // The 16th step of the loop at a musical position in 16ths, for finding
    // the chord span Autoplay follows: floor (position) modulo the loop's
    // length in steps, made non-negative; -1 when the length is not
    // positive or the position not finite.
    static int loopStepAt (double position, int loopLength) noexcept;

private:
    int note = -1;
};

// The chord of the held notes, built every block on the audio thread
// (previousChord is the engine's persistent "Auto" memory). Ascending and
// distinct; empty when nothing is held. The global transpose is not applied.
PitchList buildLiveChord (const PitchList& heldNotes, const ChordSettings& settings, int rootPitchClass,
                          const ScaleInfo& scale, PitchList& previousChord) noexcept;

// The same for the pattern renderer, with a fresh "Auto" memory every call.
PitchList buildRenderChord (const PitchList& notes, const ChordSettings& settings, int rootPitchClass,
                            const ScaleInfo& scale) noexcept;

// Semitones of a `globaltranspose` choice (limited to 0..4): 24 - 12 * index.
int globalTransposeSemitones (int transposeChoice) noexcept;

// Every pitch moved by the shift; pitches that leave 0..127 are dropped.
PitchList transposeDroppingOutside (const PitchList& pitches, int semitones) noexcept;

// The note the renderer plays when nothing is held and the plug-in plays by
// itself: 59 + root choice (60 for "C"), 60 for "Off".
int selfPlayNote (int rootChoice) noexcept;
