#pragma once

#include <array>
#include <vector>

// One note of a rendered loop. Positions and lengths are in 16th steps from
// the loop start (16 per bar), unswung; swing is applied at playback.
struct PreviewNote
{
    double start = 0.0;
    double length = 0.0;        // sounding length (players, MIDI export)
    double displayLength = 0.0; // length the roll view draws
    int pitch = 0;              // 0..127
    int velocity = 100;         // 0..127
    int tag = -1;               // bass index (0..) of a Step or Root note, else -1; picks the roll colour
    int step = 0;               // floor (start)
    int markerSlot = -1;        // marker slot in force, -1 before the first marker
    int stepNumber = 0;         // running arp step number; the free-rate player plays one number together
    double stepLength = 1.0;    // length of the note's arp step
};

// One CC lane event of a rendered loop.
struct PreviewCc
{
    double time = 0.0; // 16th steps from the loop start
    int controller = 0; // 0..127
    int value = 0;      // 0..127
};

// The chord, key root and swing in force over one rendered stretch of steps.
struct ChordSpan
{
    static constexpr int maxNotes = 32;

    int fromStep = 0;
    int toStep = 0;  // exclusive
    int noteCount = 0;
    std::array<int, maxNotes> pitches {}; // ascending, distinct, 0..127
    int keyRoot = -1;   // root pitch class 0..11, -1 for root "Off"
    float swing = -1.0f; // swing override 0..1 of a marker, -1 when none (players use `arpswing`)

    bool contains (int step) const noexcept { return fromStep <= step && step < toStep; }
};

// One rendered loop: the pattern that is played, drawn and exported.
struct PatternPreview
{
    std::vector<PreviewNote> notes;    // sorted by start (stable)
    std::vector<PreviewCc> ccEvents;   // sorted by time (stable)
    std::vector<ChordSpan> chordSpans; // one per rendered stretch, in time order
    int length = 16;                   // loop length in 16th steps, 1..4096
    int cycleLength = 0;               // arp steps in one pattern cycle
    std::vector<double> stepTimes;     // start of every arp step
    int heldNotesRevision = 0;         // held-notes revision the render used
    int generation = 0;                // publication counter of the set

    // A render on the audio thread must not allocate: with fixedCapacity
    // the lists keep the storage reserved for them, and a render that needs
    // more stops adding and sets overflowed (the pattern is then incomplete).
    bool fixedCapacity = false;
    bool overflowed = false;

    template <typename Item>
    bool append (std::vector<Item>& list, const Item& item)
    {
        if (fixedCapacity && list.size() >= list.capacity())
        {
            overflowed = true;
            return false;
        }

        list.push_back (item);
        return true;
    }

    // The first span with fromStep <= step < toStep, or nullptr. Any thread
    // that may read this buffer; does not allocate.
    const ChordSpan* findSpan (int step) const noexcept
    {
        for (const auto& span : chordSpans)
            if (span.contains (step))
                return &span;

        return nullptr;
    }

    // Empties the lists (keeping their storage) and resets the counters;
    // generation is the set's business and stays.
    void clear() noexcept
    {
        notes.clear();
        ccEvents.clear();
        chordSpans.clear();
        stepTimes.clear();
        length = 16;
        cycleLength = 0;
        heldNotesRevision = 0;
        overflowed = false;
    }
};
