#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace
{
class ProcessorLifecycleTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    SongModel& song = processor.getEditorContext().song;

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.getEditorContext().parameters.getParameter (id); }
    juce::String textAt (const char* id, float plain)
    {
        auto& p = parameter (id);
        return p.getText (p.convertTo0to1 (plain), 100);
    }
};
} // namespace

TEST_F (ProcessorLifecycleTest, NewInstanceStartsFromDefaultWithTheSynthOff)
{
    EXPECT_FALSE (song.boolValue (ParamIds::synthEnabled));
    EXPECT_EQ (song.currentSceneIndex(), 0);
    EXPECT_EQ (song.playingSceneOverride(), -1);
    EXPECT_EQ (processor.getProgramName (0), "Pondwalker");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
}

TEST_F (ProcessorLifecycleTest, ParametersListInTheirOrderWithTheirValueTexts)
{
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 39);
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[0])->getParameterID(), "arpmode");
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[38])->getParameterID(), "arpcclane2number");

    struct Case
    {
        const char* id;
        float plain;
        const char* text;
    };
    const Case cases[] = {
        { ParamIds::arpRate, 14.0f, "Free" },
        { ParamIds::arpFreeHz, 0.1f, "0.1 Hz" },
        { ParamIds::arpFreeHz, 50.0f, "50.0 Hz" },
        { ParamIds::arpFreeHz, 2.0f, "2.0 Hz" },
        { ParamIds::synthCharacter, 0.3f, "30%" },
        { ParamIds::synthCharacter, 1.0f, "100%" },
        { ParamIds::synthCharacter, 0.0f, "0%" },
        { ParamIds::arpCcLaneNumber, -2.0f, "Off" },
        { ParamIds::arpCcLaneNumber, -1.0f, "Velocity" },
        { ParamIds::arpCcLaneNumber, 127.0f, "CC127" },
        { ParamIds::midiChannel, 0.0f, "Off" },
        { ParamIds::globalTranspose, 0.0f, "+2 oct" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (textAt (c.id, c.plain), c.text) << c.id << " at " << c.plain;
}

TEST_F (ProcessorLifecycleTest, SceneSelectorForcesAPlayingSceneUntilTheArrangerComesOn)
{
    song.setPlainValue (ParamIds::arpArrangerEnabled, 0.0f);
    song.setPlainValue (ParamIds::arpSceneIndex, 5.0f);
    EXPECT_EQ (song.playingSceneOverride(), 4);
    EXPECT_EQ (song.currentSceneIndex(), 0);

    song.setPlainValue (ParamIds::arpArrangerEnabled, 1.0f);
    EXPECT_EQ (song.playingSceneOverride(), -1);

    song.setPlainValue (ParamIds::arpSceneIndex, 7.0f);
    song.setPlainValue (ParamIds::arpArrangerEnabled, 0.0f);
    EXPECT_EQ (song.playingSceneOverride(), 6);
}

TEST_F (ProcessorLifecycleTest, FreeRateRemembersTheLastSyncedRate)
{
    song.setPlainValue (ParamIds::arpRate, 6.0f);
    song.setPlainValue (ParamIds::arpRate, (float) ParamIds::freeRateIndex);
    EXPECT_EQ (song.rememberedSyncedRate(), 6);
}

TEST_F (ProcessorLifecycleTest, FirstCustomScaleStartsFromTheLastBuiltInOneAndIsKept)
{
    song.setCustomScale (0);
    song.setPlainValue (ParamIds::scale, 2.0f); // Dorian
    song.setPlainValue (ParamIds::scale, 15.0f);
    EXPECT_EQ (song.customScale(), 0x6AD);

    song.setCustomScale (0x91);
    song.setPlainValue (ParamIds::scale, 0.0f);
    song.setPlainValue (ParamIds::scale, 15.0f);
    EXPECT_EQ (song.customScale(), 0x91);
}

TEST_F (ProcessorLifecycleTest, ThemeMarksNothingDirty)
{
    song.takePreviewDirty();
    song.setPlainValue (ParamIds::theme, 0.0f);
    EXPECT_FALSE (song.isPreviewDirty());

    song.setPlainValue (ParamIds::arpGate, 0.3f);
    EXPECT_TRUE (song.isPreviewDirty());
}

TEST_F (ProcessorLifecycleTest, BusesAreOneStereoOutputWithoutInput)
{
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getChannelCountOfBus (false, 0), 2);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
}

TEST_F (ProcessorLifecycleTest, EditorContextReachesTheProcessorsOwnParts)
{
    auto& context = processor.getEditorContext();

    EXPECT_EQ (&context.parameters.processor, &processor);
    EXPECT_EQ (&context.song.parameters(), &context.parameters);
    EXPECT_EQ (&processor.getEditorContext(), &context) << "one context for the processor's lifetime";

    // Not the standalone wrapper: there is no transport of its own.
    EXPECT_EQ (context.standalone, nullptr);

    EXPECT_EQ (context.playback.getPlayheadStep(), -1);
    EXPECT_FALSE (context.playback.isTransportPlaying());
    EXPECT_TRUE (context.playback.getHeldNotes().notes.isEmpty());
}

// A host that holds a lock of its own while it creates, prepares, saves,
// loads and destroys an instance on its own thread, while the message
// thread waits for that lock (as a parameter change notifying the host
// does). Nothing may wait for the message thread meanwhile: every call
// returns, and a save right after the load gives the loaded document.
TEST (ProcessorOnAHostThread, NeverWaitsForTheMessageThread)
{
    const juce::ScopedJuceInitialiser_GUI juceInit; // this thread is the message thread

    std::mutex hostLock;
    std::atomic<bool> hostHoldsItsLock { false };
    juce::MemoryBlock saved, savedAfterLoad;

    std::thread hostThread ([&] {
        const std::lock_guard<std::mutex> lock (hostLock);
        hostHoldsItsLock = true;

        auto processor = std::make_unique<PondwalkerAudioProcessor>();
        processor->prepareToPlay (48000.0, 512);
        processor->getStateInformation (saved);
        processor->setStateInformation (saved.getData(), (int) saved.getSize());
        processor->getStateInformation (savedAfterLoad);
        processor.reset();
    });

    while (! hostHoldsItsLock.load())
        std::this_thread::yield();

    // Waits for the host's lock as a blocked call into the host would, but
    // gives up after five seconds.
    auto hostFinished = false;

    for (const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds (5);
         ! hostFinished && std::chrono::steady_clock::now() < giveUpAt;)
    {
        hostFinished = hostLock.try_lock();

        if (! hostFinished)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    if (! hostFinished)
    {
        // Deadlocked: the host's thread can never be joined.
        hostThread.detach();
        FAIL() << "the host's calls waited for the message thread";
    }

    hostLock.unlock();
    hostThread.join();

    const auto document = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
    ASSERT_NE (document, nullptr);
    EXPECT_NE (document->getChildByName ("Scenes"), nullptr);
    EXPECT_NE (document->getChildByName ("Markers"), nullptr);
    EXPECT_EQ (savedAfterLoad, saved);
}
