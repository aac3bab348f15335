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

// The wrappers pass a restored state on themselves; announcing the values
// again would only look like an edit to the host.
TEST (InitialValueAnnouncement, AStateRestoredFirstIsNotAnnouncedAgain)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    juce::MemoryBlock state;

    {
        PondwalkerAudioProcessor saved;
        saved.getStateInformation (state);
    }

    PondwalkerAudioProcessor processor;
    processor.setStateInformation (state.getData(), (int) state.getSize());
    WrapperListener wrapper;
    processor.addListener (&wrapper);

    runMessageLoopFor (400);
    processor.removeListener (&wrapper);

    EXPECT_TRUE (wrapper.announced.empty());
}
