/*
 * Keeps a step position that does not depend on the host and maps it onto the loop for display.
 * Phase counts arp steps, and stepIndex looks up the start of the sounding step in the pattern's
 * stepTimes. follow must see a new pattern before its times are read with the old numbers.
 */
#include "engine/FreeRunClock.h"

#include <juce_core/juce_core.h>

#include <cmath>

void FreeRunClock::reset() noexcept
{
    phase = 0.0;
    stepCounter = 0;
    stepIndex = -1;
    followedAny = false;
}

void FreeRunClock::restartAt (int sample, float hz, double sampleRate) noexcept
{
    reset();

    // A negative phase delays the first step: sample 4800 at 10 Hz and 48000 samples per second
    // gives -1, one step before zero.
    if (sampleRate > 0.0)
        phase = -(double) juce::jmax (sample, 0) * (double) juce::jlimit (0.1f, 50.0f, hz) / sampleRate;
}

void FreeRunClock::follow (const PatternPreview& pattern) noexcept
{
    if (followedAny && pattern.generation == followedGeneration)
        return;

    const auto cycle = juce::jmax (pattern.cycleLength, 1);
    stepCounter = ((stepCounter % cycle) + cycle) % cycle;

    // The sounding step is the one before the counter; in a cycle of 4, counter 0 gives 3.
    if (stepIndex >= 0)
        stepIndex = (cycle + stepCounter - 1) % cycle;

    followedGeneration = pattern.generation;
    followedAny = true;
}

int FreeRunClock::playheadStep (const PatternPreview& pattern) const noexcept
{
    const auto& times = pattern.stepTimes;

    if (stepIndex < 0 || stepIndex >= (int) times.size())
        return -1;

    // Where the clock is inside the arp step, spread over that step's 16ths.
    const auto stepStart = times[(size_t) stepIndex];
    const auto nextStart = stepIndex + 1 < (int) times.size() ? times[(size_t) stepIndex + 1] : (double) pattern.length;
    // A whole phase counts as the end of its step: 2.25 gives 0.25, but 2.0 gives almost 1.
    auto elapsed = juce::jmin (phase - (std::ceil (phase) - 1.0), 0.999999999);

    if (! (elapsed > 0.0))
        elapsed = 0.0;

    auto step = std::floor (stepStart + elapsed * (nextStart - stepStart));
    const auto firstWholeStep = std::ceil (stepStart - 0.000001);

    if (nextStart > firstWholeStep)
        step = juce::jmax (step, firstWholeStep);

    const auto lastStep = (double) (juce::jmax (pattern.length, 1) - 1);
    return step >= 0.0 ? (int) juce::jmin (step, lastStep) : 0;
}
