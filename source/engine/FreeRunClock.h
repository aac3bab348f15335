#pragma once

#include "engine/PatternPreview.h"

// The step clock of the "Free" rate: it counts steps at a rate in Hz from
// the samples played, whatever the host's tempo or position. The engine
// advances it while it plays; the render loop restarts it and reads the
// playhead from it. Audio thread.
class FreeRunClock final
{
public:
    // Back to the start: the next block's first sample is the first step.
    void reset() noexcept;

    // The same, with the first step at a sample inside the next block.
    void restartAt (int sample, float hz, double sampleRate) noexcept;

    // A newly published pattern may have another cycle: the step numbers are
    // folded into it so that playback goes on from the same place.
    void follow (const PatternPreview& pattern) noexcept;

    // The 16th step of the loop the clock is in, -1 before its first step.
    int playheadStep (const PatternPreview& pattern) const noexcept;

    double phase = 0.0; // steps since the clock started
    int stepCounter = 0; // the arp step number the next step boundary plays
    int stepIndex = -1; // the arp step sounding now, -1 before the first

private:
    int followedGeneration = 0;
    bool followedAny = false;
};
