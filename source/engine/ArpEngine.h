#pragma once

#include "engine/FixedList.h"
#include "engine/FreeRunClock.h"
#include "engine/PatternPreview.h"
#include "engine/PitchList.h"
#include "engine/SequenceLock.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <atomic>

// A note the engine has started and must end: its end as a loop position in
// 16ths (synced player) or as a free-run phase in steps (free player).
struct PendingOff
{
    double end = 0.0;
    int pitch = 0;
};

// Plays a published pattern on the audio thread: by the host position with
// swing (synced rates) or by a step clock in Hz ("Free"). Every note it starts
// is remembered until its note-off has been sent, so flush() can always end
// what sounds.
//
// Everything belongs to the audio thread except getDisplayChord(). Nothing
// here allocates: the note lists have fixed storage, and a note that finds
// them full is not started at all rather than left untracked. A block's
// notes and lane events are found by binary search, so its cost does not
// grow with the length of the pattern.
class ArpEngine final
{
public:
    // Far above what one pattern can have sounding at once: without ties a
    // note lasts at most its step, with ties one note per pitch is left.
    static constexpr int maxSoundingNotes = 1024;
    static constexpr int maxDisplayNotes = ChordSpan::maxNotes;

    ArpEngine() = default;

    // Audio thread. A note-off at the sample for every sounding note when an
    // output is given (channel limited to 1..16); then nothing is sounding or
    // waiting to end.
    void flush (juce::MidiBuffer* output, int channel, int sample = 0) noexcept;

    // What of a synced block is played. The block's events are placed by
    // its start; those before playFrom (already played by the block before,
    // when the host's position steps back a little) are left out, and notes
    // start only at samples before notesUntil. A block the host's position
    // wraps inside is played as two spans: the later one starts at
    // firstSample of the block, its blockStart is the position there.
    struct SyncedLimits
    {
        double playFrom = 0.0;
        int notesUntil = 0;
        int firstSample = 0;
    };

    // Audio thread. Plays the block from blockStart to blockEnd (16ths of the
    // host position) of the looping pattern: each position in the block whose
    // nearest sample is one of the block's. catchUpFrom below blockStart
    // starts notes that began since then
    // and still sound; notesAllowed false plays lane events only.
    void playSynced (const PatternPreview& pattern, double blockStart, double blockEnd, double catchUpFrom,
                     double samplesPer16th, float swing, int numSamples, int channel,
                     bool notesAllowed, juce::MidiBuffer& output) noexcept;

    void playSynced (const PatternPreview& pattern, double blockStart, double blockEnd, double catchUpFrom,
                     double samplesPer16th, float swing, int numSamples, int channel,
                     SyncedLimits limits, juce::MidiBuffer& output) noexcept;

    // Audio thread. Advances the free-run clock (hz steps per second) by one
    // block and plays the steps whose start it crosses.
    void playFree (const PatternPreview& pattern, FreeRunClock& clock, float hz, int numSamples,
                   double sampleRate, int channel, juce::MidiBuffer& output) noexcept;

    bool hasSoundingNotes() const noexcept { return ! sounding.isEmpty(); }
    int getNumSoundingNotes() const noexcept { return sounding.size(); }

    // Audio thread: the live chord's "Auto" voicing memory.
    PitchList& getPreviousChord() noexcept { return previousChord; }

    // Audio thread. Copies min (count, 32) pitches (none when count < 0).
    void setDisplayChord (const int* pitches, int count) noexcept;

    // Any thread: the last chord set, whole (never a mix of two chords).
    PitchList getDisplayChord() const noexcept;

private:
    struct Segment
    {
        double from = 0.0; // loop position in samples
        double to = 0.0;
        double offset = 0.0; // sample offset of `from` in the block
    };

    struct SyncedBlock
    {
        const PatternPreview& pattern;
        double samplesPer16th;
        float swing;
        int last;
        int channel;
        juce::MidiBuffer& output;
        double skipBefore; // sample offset in the block before which nothing starts
        int notesUntil;
    };

    void carryPendingIntoLongerLoop (double blockStart, double oldLength, double newLength) noexcept;
    void endPendingBeyondLoop (double loopLength, int sample, int channel, juce::MidiBuffer& output) noexcept;
    void catchUp (const PatternPreview& pattern, double windowStart, double catchUpFrom, int sample, int channel,
                  juce::MidiBuffer& output) noexcept;
    void playSegment (const SyncedBlock& block, const Segment& segment) noexcept;
    void endPendingInSegment (const SyncedBlock& block, const Segment& segment) noexcept;
    void startNotesInSegment (const SyncedBlock& block, const Segment& segment) noexcept;
    void sendLaneEventsInSegment (const SyncedBlock& block, const Segment& segment) noexcept;

    void sendFreeLaneEvents (const PatternPreview& pattern, int step, double stepPhase, double from,
                             double to, double blockStartPhase, double samplesPerStep, int last, int channel,
                             juce::MidiBuffer& output) const noexcept;

    bool startNote (int pitch, int velocity, int sample, int channel, juce::MidiBuffer& output) noexcept;
    void endNote (int pitch, int sample, int channel, juce::MidiBuffer& output) noexcept;

    FixedList<int, maxSoundingNotes> sounding;
    FixedList<PendingOff, maxSoundingNotes> pendingOffs;
    FixedList<PendingOff, maxSoundingNotes> freePendingOffs;
    PitchList previousChord;
    double previousLoopLength = 0.0; // of the last synced block, 0 before the first

    // Where the last synced block ended on its loop, which is mostly where
    // the next one starts.
    struct LoopEnd
    {
        double samples = 0.0;
        double loopSamples = 0.0; // 0 before the first block
        double pass = 0.0;
        double offset = 0.0;
    };

    LoopEnd lastEnd;

    // Where the last synced block's searches of the notes and the lane
    // events found their first candidates.
    std::size_t noteSearchHint = 0;
    std::size_t laneSearchHint = 0;

    // The display chord is published under a sequence lock; the audio
    // thread keeps a plain copy to skip rewrites.
    PitchList displayChord;
    SequenceLock displayLock;
    std::array<std::atomic<int>, maxDisplayNotes> displayPitches {};
    std::atomic<int> displayCount { 0 };

    JUCE_DECLARE_NON_COPYABLE (ArpEngine)
};
