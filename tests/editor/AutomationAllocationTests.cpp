#include "AllocationCounter.h"
#include "EditorFixture.h"

#include <atomic>
#include <thread>

// With the window open, a host automating every parameter from its audio
// thread while it plays: neither the moves (and every listener they reach,
// the window's among them) nor the blocks may touch the heap there. The
// window keeps following on the message thread meanwhile.
TEST_F (EditorFixture, AutomationFromTheAudioThreadNeverAllocatesWithTheWindowOpen)
{
    holdNotes ({ 60, 64, 67 });
    processor->refreshPreview();
    flushMessages();

    auto& parameters = processor->getParameters();
    std::atomic<long> allocations { 0 };
    std::atomic<bool> done { false };

    std::thread audio ([&] {
        juce::Random r (11);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (4096); // as a host prepares its buffers
        playHead.playing = true;

        for (int block = 0; block < 1500; ++block)
        {
            const AllocationCounter::Scope scope;

            for (auto* parameter : parameters)
                if (block % 50 == 0 || r.nextInt (parameters.size()) < 3)
                    parameter->setValueNotifyingHost (r.nextFloat());

            buffer.clear();
            processor->processBlock (buffer, midi);
            midi.clear();
            allocations += scope.count();
            playHead.timeInSamples += blockSize;
            std::this_thread::sleep_for (std::chrono::microseconds (500));
        }

        done = true;
    });

    pumpUntil ([&] { return done.load(); }, 60000);
    audio.join();
    flushMessages();

    EXPECT_EQ (allocations.load(), 0);
    EXPECT_TRUE (editor->isShowing());
}

// The window's code runs while the message thread moves a parameter (here
// a follower that takes its time); automation of the same parameter from
// the host's thread meanwhile neither waits for it nor runs any of it, and
// the processor takes the host's value in at its next block.
TEST_F (EditorFixture, AutomationNeverWaitsForTheWindowsCallbacks)
{
    auto& parameters = processor->getEditorContext().parameters;
    auto& sceneIndex = *parameters.getParameter (ParamIds::arpSceneIndex);
    std::atomic<bool> hostMoved { false };
    std::atomic<bool> callbackRan { false };
    std::thread host;

    auto watch = editor->getMainView().getParameterWatcher().follow (ParamIds::arpSceneIndex, [&] {
        if (callbackRan.exchange (true))
            return;

        host = std::thread ([&] {
            sceneIndex.setValueNotifyingHost (sceneIndex.convertTo0to1 (4.0f));
            hostMoved = true;
        });

        const auto end = juce::Time::getMillisecondCounterHiRes() + 5000.0;

        while (! hostMoved && juce::Time::getMillisecondCounterHiRes() < end)
            std::this_thread::yield();
    });

    sceneIndex.setValueNotifyingHost (sceneIndex.convertTo0to1 (2.0f));
    host.join();
    EXPECT_TRUE (hostMoved.load());

    // The host's move is the later one; the block that follows plays its scene.
    EXPECT_EQ (processor->getEditorContext().song.playingSceneOverride(), 1);
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    processor->processBlock (buffer, midi);
    EXPECT_EQ (processor->getEditorContext().song.playingSceneOverride(), 3);
}

// The history's ticks copy the song only when something in it may have
// changed: quiet ticks allocate nothing, and a change between them is still
// taken into the baseline, so an undo never reverts it.
TEST_F (EditorFixture, QuietHistoryTicksCopyNothing)
{
    auto& context = processor->getEditorContext();
    auto& history = context.history;
    history.ensureBaseline();
    history.tick (false);

    const auto quietTicks = [&history] {
        const AllocationCounter::Scope scope;

        for (int i = 0; i < 10; ++i)
            history.tick (false);

        return scope.count();
    };

    EXPECT_EQ (quietTicks(), 0);

    std::thread ([&] { context.song.setPlainValue (ParamIds::arpGate, 0.3f); }).join();
    history.tick (false);
    EXPECT_EQ (quietTicks(), 0);

    context.song.editLive ([] (LiveLayer& live) { live.cells[0][3] = 1 - live.cells[0][3]; });
    const auto edited = context.song.makeSnapshot();
    history.tick (false);
    EXPECT_EQ (quietTicks(), 0);

    juce::String label;
    EXPECT_FALSE (history.undo (label));
    EXPECT_EQ (context.song.makeSnapshot(), edited);
}
