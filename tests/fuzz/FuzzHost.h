#pragma once

#include "processor/PondwalkerAudioProcessor.h"

#include <juce_events/juce_events.h>

// One processor for the whole fuzzing run: building one per input would
// spend the run on construction. Both live until the process ends and are
// never destroyed, because JUCE's own shutdown lists are static objects that
// may already be gone when static destructors run.
inline PondwalkerAudioProcessor& fuzzProcessor()
{
    static auto* juceInit = new juce::ScopedJuceInitialiser_GUI();
    static auto* processor = new PondwalkerAudioProcessor();
    juce::ignoreUnused (juceInit);
    return *processor;
}
