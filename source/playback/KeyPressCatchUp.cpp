#include "playback/KeyPressCatchUp.h"

#include <juce_core/juce_core.h>

void KeyPressCatchUp::book (bool nothingHeld, double position, int heldNotesRevision, int pressSample) noexcept
{
    pressedThisBlock = false;

    if (nothingHeld)
    {
        pending = false;
    }
    else if (heldWasEmpty)
    {
        keyPressPosition = position;
        keyPressRevision = heldNotesRevision;
        keyPressSample = juce::jmax (pressSample, 0);
        pressedThisBlock = true;
        pending = true;
    }

    heldWasEmpty = nothingHeld;
}

void KeyPressCatchUp::reset() noexcept
{
    pending = false;
    heldWasEmpty = true;
}

double KeyPressCatchUp::takeSyncedFrom (const PatternPreview& pattern, double a, double sampleRate,
                                        double samplesPer16th) noexcept
{
    if (! pending || pattern.notes.empty())
        return a;

    pending = false;
    return keyPressPosition - windowSteps (sampleRate, samplesPer16th);
}

double KeyPressCatchUp::windowSteps (double sampleRate, double samplesPer16th) noexcept
{
    return juce::jmin (sampleRate * windowSeconds / samplesPer16th, maxWindowSteps);
}

int KeyPressCatchUp::takeFreeRestart (const PatternPreview& pattern) noexcept
{
    // The clock waits for the pattern rendered with the key.
    if (! pending || pattern.notes.empty() || pattern.heldNotesRevision - keyPressRevision < 0)
        return -1;

    pending = false;
    return pressedThisBlock ? keyPressSample : 0;
}
