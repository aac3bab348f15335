#include "HeadlessProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ParamIds;

// The audio thread plays blocks while the message thread renders, moves
// parameters and reads what the editor shows. Run under ThreadSanitizer this
// finds any unsynchronised sharing; elsewhere it checks that neither side
// stalls or loses the pattern.
TEST (PlaybackConcurrency, AudioAndMessageThreadsShareWithoutRaces)
{
    HeadlessProcessor host;
    host.set (arpArrangerEnabled, 0.0f);
    host.playHead.playing = true;

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int> notes { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (16384);
        juce::Random r (3);
        juce::int64 position = 0;

        while (! stop.load())
        {
            midi.clear();

            if (r.nextInt (20) == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + r.nextInt (24), (juce::uint8) 100), 0);

            if (r.nextInt (25) == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + r.nextInt (24)), 0);

            host.playHead.timeInSamples = position;
            host.processor.processBlock (buffer, midi);
            position += 512;

            for (const auto metadata : midi)
                if (metadata.numBytes == 3 && (metadata.data[0] & 0xF0) == 0x90)
                    notes.fetch_add (1);

            blocks.fetch_add (1);
        }
    });

    juce::Random r (5);
    const auto until = juce::Time::getMillisecondCounter() + 1500;

    while (juce::Time::getMillisecondCounter() < until)
    {
        host.render();

        if (r.nextInt (10) == 0)
            host.set (arpMode, (float) r.nextInt (16));

        if (r.nextInt (50) == 0)
            host.processor.panicRequested = true;

        [[maybe_unused]] const auto step = host.processor.getPlayheadStep();
        [[maybe_unused]] const auto chord = host.processor.getDisplayChord();
        [[maybe_unused]] const auto held = host.processor.getHeldNotesSnapshot();
        [[maybe_unused]] const auto* view = host.processor.getPatterns().acquireForView (true);
        host.processor.randomizeRequested.exchange (false);

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 100);
    EXPECT_GT (notes.load(), 10);
}

// An offline bounce renders inside its blocks while the editor keeps editing
// the song: the blocks must read only what the message thread published.
TEST (PlaybackConcurrency, OfflineBlocksRenderBesideSongEdits)
{
    HeadlessProcessor host;
    host.processor.setNonRealtime (true);
    host.playHead.playing = true;
    host.press (60);
    host.press (64);

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::atomic<int> notes { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (16384);
        juce::Random r (11);
        juce::int64 position = 0;

        while (! stop.load())
        {
            midi.clear();

            if (r.nextInt (8) == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + r.nextInt (24), (juce::uint8) 100), 0);

            if (r.nextInt (10) == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + r.nextInt (24)), 0);

            host.playHead.timeInSamples = position;
            host.processor.processBlock (buffer, midi);
            position += 512;

            for (const auto metadata : midi)
                if (metadata.numBytes == 3 && (metadata.data[0] & 0xF0) == 0x90)
                    notes.fetch_add (1);

            blocks.fetch_add (1);
        }
    });

    auto& song = host.processor.song;
    juce::Random r (13);
    const auto until = juce::Time::getMillisecondCounter() + 1500;

    while (juce::Time::getMillisecondCounter() < until)
    {
        switch (r.nextInt (6))
        {
            case 0: song.liveCells[(size_t) r.nextInt (gridRows)][(size_t) r.nextInt (gridColumns)] = r.nextInt (8); break;
            case 1: song.liveLanes[(size_t) r.nextInt (laneCount)][(size_t) r.nextInt (gridColumns)] = r.nextInt (128); break;
            case 2: song.liveTies[(size_t) r.nextInt (gridRows)][(size_t) r.nextInt (gridColumns)] = r.nextInt (2); break;
            case 3:
            {
                auto& marker = song.markers[(size_t) (1 + r.nextInt (markerSlotCount - 1))];
                marker.used = r.nextBool();
                marker.stepPos = r.nextInt (64);
                marker.actions.resize ((size_t) (1 + r.nextInt (maxMarkerActions)));
                break;
            }
            case 4: song.scenes[(size_t) r.nextInt (sceneCount)].cells[GridRow::step][0] = r.nextInt (2); break;
            default: song.switchScene (r.nextInt (4)); break;
        }

        song.previewDirty = true;

        if (r.nextBool())
            host.render();

        std::this_thread::sleep_for (std::chrono::microseconds (300));
    }

    stop = true;
    audio.join();

    EXPECT_GT (blocks.load(), 100);
    EXPECT_GT (notes.load(), 10);
}
