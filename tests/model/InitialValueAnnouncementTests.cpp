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

// Runs the message loop for a while; the wrappers connect before it turns.
void runMessageLoopFor (int milliseconds)
{
    juce::Timer::callAfterDelay (milliseconds, [] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    juce::MessageManager::getInstance()->runDispatchLoop();
}

std::set<int> parametersAwayFromTheirDefaults (juce::AudioProcessor& processor)
{
    std::set<int> indices;

    for (auto* parameter : processor.getParameters())
        if (parameter->getValue() != parameter->getDefaultValue())
            indices.insert (parameter->getParameterIndex());

    return indices;
}

// What a processor built for a wrapper announces after the host restored a
// state into it before the message loop turned.
std::set<int> announcedAfterRestoring (const juce::MemoryBlock& state, juce::AudioProcessor::WrapperType type)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::AudioProcessor::setTypeOfNextNewPlugin (type);
    PondwalkerAudioProcessor processor;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);

    processor.setStateInformation (state.getData(), (int) state.getSize());
    WrapperListener wrapper;
    processor.addListener (&wrapper);

    runMessageLoopFor (400);
    processor.removeListener (&wrapper);
    return wrapper.announced;
}
} // namespace

TEST (InitialValueAnnouncement, ANewInstanceAnnouncesEveryValueItsPresetMoved)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    WrapperListener wrapper;
    processor.addListener (&wrapper);

    runMessageLoopFor (400);
    processor.removeListener (&wrapper);

    const auto moved = parametersAwayFromTheirDefaults (processor);
    EXPECT_FALSE (moved.empty());
    EXPECT_EQ (wrapper.announced, moved);
}

// The VST3 wrapper copies a restored state into the host's view itself, so
// announcing it again would only look like an edit; the LV2 wrapper passes on
// only what the restore changed, which is nothing when the state holds the
// start-up values, so there the announcement still comes.
TEST (InitialValueAnnouncement, AStateRestoredFirstIsAnnouncedOnlyWhereTheWrapperDoesNot)
{
    juce::MemoryBlock state;
    std::set<int> moved;

    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        PondwalkerAudioProcessor saved;
        saved.getStateInformation (state);
        moved = parametersAwayFromTheirDefaults (saved);
    }

    EXPECT_TRUE (announcedAfterRestoring (state, juce::AudioProcessor::wrapperType_VST3).empty());
    EXPECT_EQ (announcedAfterRestoring (state, juce::AudioProcessor::wrapperType_LV2), moved);
}
