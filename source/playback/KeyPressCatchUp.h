#pragma once

#include "engine/PatternPreview.h"

// A key pressed after silence lands between the pattern's note starts: the
// notes that began a moment before it (and still sound) start at once, once
// the pattern rendered with the key has arrived. Audio thread.
class KeyPressCatchUp final
{
public:
    // How far back a synced pattern is caught up: 20 ms, at most 0.45 of a 16th.
    static constexpr double windowSeconds = 0.02;
    static constexpr double maxWindowSteps = 0.45;

    // The window in 16ths.
    static double windowSteps (double sampleRate, double samplesPer16th) noexcept;

    // Once per block, after the held notes have taken the block's MIDI:
    // position is the transport's, in 16ths; pressSample where in the block
    // the first key went down (-1 when none did).
    void book (bool nothingHeld, double position, int heldNotesRevision, int pressSample) noexcept;

    void cancel() noexcept { pending = false; }
    void reset() noexcept;

    // Synced rates: where this block catches up from (a when there is
    // nothing to catch up); consumes the pending catch-up.
    double takeSyncedFrom (const PatternPreview& pattern, double a, double sampleRate,
                           double samplesPer16th) noexcept;

    // The free rate: once, when the clock must restart for the key, the
    // sample of this block to restart at (the key's own in its block, else
    // 0); -1 otherwise.
    int takeFreeRestart (const PatternPreview& pattern) noexcept;

    bool isPending() const noexcept { return pending; }

private:
    bool pending = false;
    bool heldWasEmpty = true;
    double keyPressPosition = 0.0;
    int keyPressRevision = 0;
    int keyPressSample = 0;
    bool pressedThisBlock = false;
};
