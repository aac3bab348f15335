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
    pump (50);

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
    pump (200);

    EXPECT_EQ (allocations.load(), 0);
    EXPECT_TRUE (editor->isShowing());
}
