#include "processor/PondwalkerAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <set>

namespace
{
// Stands in for a plug-in wrapper: it hears what the processor announces.
struct WrapperListener final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { announced.insert (index); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::set<int> announced;
};

std::set<int> parametersAwayFromTheirDefaults (juce::AudioProcessor& processor)
{
    std::set<int> indices;

    for (auto* parameter : processor.getParameters())
        if (parameter->getValue() != parameter->getDefaultValue())
            indices.insert (parameter->getParameterIndex());

    return indices;
}

// What a processor built for a wrapper announces when it is prepared, after
// the host restored a state into it (or not, for an empty state).
std::set<int> announcedWhenPrepared (juce::AudioProcessor::WrapperType type, const juce::MemoryBlock& restored = {})
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    PondwalkerAudioProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    if (! restored.isEmpty())
        processor.setStateInformation (restored.getData(), (int) restored.getSize());

    WrapperListener wrapper;
    processor.addListener (&wrapper);
    processor.prepareToPlay (48000.0, 512);
    processor.prepareToPlay (44100.0, 256);
    processor.removeListener (&wrapper);
    return wrapper.announced;
}
} // namespace

// Announced once, at the first prepare, and exactly the values the start-up
// preset moved away from their defaults.
TEST (InitialValueAnnouncement, ANewInstanceAnnouncesEveryValueItsPresetMoved)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor fresh;
    const auto moved = parametersAwayFromTheirDefaults (fresh);

    EXPECT_FALSE (moved.empty());
    EXPECT_EQ (announcedWhenPrepared (juce::AudioProcessor::wrapperType_VST3), moved);
    EXPECT_EQ (announcedWhenPrepared (juce::AudioProcessor::wrapperType_LV2), moved);
}

// The VST3 wrapper copies a restored state into the host's view itself, so
// announcing it again would only look like an edit; the LV2 wrapper passes on
// only what the restore changed, which is nothing when the state holds the
// start-up values, so there the announcement still comes.
TEST (InitialValueAnnouncement, AStateRestoredFirstIsAnnouncedOnlyWhereTheWrapperDoesNot)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::MemoryBlock state;
    PondwalkerAudioProcessor saved;
    saved.getStateInformation (state);

    EXPECT_TRUE (announcedWhenPrepared (juce::AudioProcessor::wrapperType_VST3, state).empty());
    EXPECT_EQ (announcedWhenPrepared (juce::AudioProcessor::wrapperType_LV2, state), parametersAwayFromTheirDefaults (saved));
}
