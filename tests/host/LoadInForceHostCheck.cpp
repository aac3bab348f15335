#include "HostedPlugin.h"
#include "../support/MessageDispatch.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace
{
// The host's saved state with the plug-in's document inside it edited.
juce::MemoryBlock withDocumentEdited (const juce::MemoryBlock& hostState, const std::function<void (juce::XmlElement&)>& edit)
{
    auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;

    if (component == nullptr)
        return {};

    juce::MemoryBlock part;
    part.fromBase64Encoding (component->getAllSubText().trim());
    auto document = juce::AudioProcessor::getXmlFromBinary (part.getData(), (int) part.getSize());

    if (document == nullptr)
        return {};

    edit (*document);
    juce::MemoryBlock edited;
    juce::AudioProcessor::copyXmlToBinary (*document, edited);
    component->deleteAllTextElements();
    component->addTextElement (edited.toBase64Encoding());

    juce::MemoryBlock result;
    juce::AudioProcessor::copyXmlToBinary (*host, result);
    return result;
}

// The live grid's step row: which of the sixteen steps play.
std::function<void (juce::XmlElement&)> stepsPlaying (std::vector<int> steps)
{
    return [steps] (juce::XmlElement& document) {
        juce::StringArray row;

        for (int step = 0; step < 16; ++step)
            row.add (std::find (steps.begin(), steps.end(), step) != steps.end() ? "1" : "0");

        document.setAttribute ("cells_r4", row.joinIntoString (","));
    };
}

// A host's load from a thread of its own. JUCE's hosting takes the host's
// message-manager lock for it, so this thread serves messages meanwhile.
void loadOnAHostThread (juce::AudioPluginInstance& instance, const juce::MemoryBlock& state)
{
    std::atomic<bool> loaded { false };
    std::thread loader ([&] {
        instance.setStateInformation (state.getData(), (int) state.getSize());
        loaded = true;
    });

    while (! loaded.load())
        juce::dispatchNextMessageOnSystemQueue (true);

    loader.join();
}

class LoadInForceHostCheck : public HostedVst3Test
{
protected:
    // A fresh instance playing 1/16 steps of half a step on channel 1 at
    // 120 bpm, with its state as a host saves it.
    std::unique_ptr<juce::AudioPluginInstance> makeInstance (bool nonRealtime)
    {
        auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);

        if (instance == nullptr)
            return {};

        HostedPlugin::playPlainSixteenths (*instance);
        instance->enableAllBuses();
        instance->setNonRealtime (nonRealtime);
        instance->setPlayHead (&playHead);
        instance->prepareToPlay (48000.0, 512);
        return instance;
    }

    // Blocks back to back, C E G held from the first: the note-on times.
    std::vector<juce::int64> play (juce::AudioPluginInstance& instance, int blocks)
    {
        std::vector<juce::int64> onTimes;

        for (int block = 0; block < blocks; ++block)
        {
            midi.clear();

            if (! chordHeld)
                for (auto note : { 60, 64, 67 })
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

            chordHeld = true;
            instance.processBlock (audio, midi);

            for (const auto metadata : midi)
                if (metadata.getMessage().isNoteOn())
                    onTimes.push_back (playHead.timeInSamples + metadata.samplePosition);

            playHead.timeInSamples += 512;
        }

        return onTimes;
    }

    ManualPlayHead playHead;
    juce::AudioBuffer<float> audio { 2, 512 };
    juce::MidiBuffer midi;
    bool chordHeld = false;

    static constexpr int twoBars = 2 * 4 * 24000 / 512;
    static constexpr juce::int64 barLength = 4 * 24000;
    static constexpr juce::int64 stepLength = 6000;
};
} // namespace

// A host loads a project's state on a thread of its own and bounces at once,
// with no time for the plug-in's message thread: the bounce plays the loaded
// grid from its first step, not the one the instance had before.
TEST_F (LoadInForceHostCheck, AnOfflineBounceRightAfterALoadPlaysTheLoadedGrid)
{
    struct Case
    {
        const char* name;
        std::vector<int> steps;
    };

    for (const auto& c : { Case { "no step", {} }, Case { "the ninth step alone", { 8 } },
                           Case { "the first and the last", { 0, 15 } } })
    {
        SCOPED_TRACE (c.name);
        auto source = makeInstance (true);
        ASSERT_NE (source, nullptr);
        juce::MemoryBlock saved;
        source->getStateInformation (saved);
        const auto state = withDocumentEdited (saved, stepsPlaying (c.steps));
        ASSERT_GT (state.getSize(), 0u);

        auto instance = makeInstance (true);
        ASSERT_NE (instance, nullptr);
        playHead.timeInSamples = 0;
        chordHeld = false;
        loadOnAHostThread (*instance, state);
        const auto onTimes = play (*instance, twoBars);
        instance->releaseResources();

        std::vector<juce::int64> expected;

        for (juce::int64 bar = 0; bar < 2; ++bar)
            for (auto step : c.steps)
                expected.push_back (bar * barLength + step * stepLength);

        EXPECT_EQ (onTimes, expected);
    }
}

// The same while the transport plays in realtime: the first block after the
// load plays the loaded grid, here one that plays no step at all.
TEST_F (LoadInForceHostCheck, TheFirstRealtimeBlockAfterALoadPlaysTheLoadedGrid)
{
    auto instance = makeInstance (false);
    ASSERT_NE (instance, nullptr);
    juce::MemoryBlock saved;
    instance->getStateInformation (saved);
    const auto silent = withDocumentEdited (saved, stepsPlaying ({}));
    ASSERT_GT (silent.getSize(), 0u);

    ASSERT_FALSE (play (*instance, 40).empty()) << "the instance played nothing before the load";
    loadOnAHostThread (*instance, silent);
    EXPECT_TRUE (play (*instance, 40).empty()) << "notes from the grid the instance had before the load";
    instance->releaseResources();
}
