#include "HeadlessProcessor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ParamIds;

namespace
{
// Plays blocks on a thread of its own, as a host's audio thread does, with
// key presses and releases drawn 1 in pressOdds and 1 in releaseOdds per
// block, until it is stopped.
class AudioThreadPlayer
{
public:
    AudioThreadPlayer (HeadlessProcessor& hostToPlay, int seed, int pressOdds, int releaseOdds)
        : host (hostToPlay), audio ([this, seed, pressOdds, releaseOdds] { play (seed, pressOdds, releaseOdds); })
    {
    }

    ~AudioThreadPlayer() { stop(); }

    void stop()
    {
        stopping = true;

        if (audio.joinable())
            audio.join();
    }

    std::atomic<int> blocks { 0 };
    std::atomic<int> notes { 0 };

private:
    void play (int seed, int pressOdds, int releaseOdds)
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (16384);
        juce::Random r (seed);
        juce::int64 position = 0;

        while (! stopping.load())
        {
            midi.clear();

            if (r.nextInt (pressOdds) == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48 + r.nextInt (24), (juce::uint8) 100), 0);

            if (r.nextInt (releaseOdds) == 0)
                midi.addEvent (juce::MidiMessage::noteOff (1, 48 + r.nextInt (24)), 0);

            host.playHead.timeInSamples = position;
            host.processor.processBlock (buffer, midi);
            position += 512;

            for (const auto metadata : midi)
                if (metadata.numBytes == 3 && (metadata.data[0] & 0xF0) == 0x90)
                    notes.fetch_add (1);

            blocks.fetch_add (1);
        }
    }

    HeadlessProcessor& host;
    std::atomic<bool> stopping { false };
    std::thread audio; // last: starts once everything it uses exists
};
} // namespace

// The audio thread plays blocks while the message thread renders, moves
// parameters and reads what the editor shows. Run under ThreadSanitizer this
// finds any unsynchronised sharing; elsewhere it checks that neither side
// stalls or loses the pattern.
TEST (PlaybackConcurrency, AudioAndMessageThreadsShareWithoutRaces)
{
    HeadlessProcessor host;
    host.set (arpArrangerEnabled, 0.0f);
    host.playHead.playing = true;

    AudioThreadPlayer player (host, 3, 20, 25);

    juce::Random r (5);
    const auto until = juce::Time::getMillisecondCounter() + 1500;

    while (juce::Time::getMillisecondCounter() < until)
    {
        host.render();

        if (r.nextInt (10) == 0)
            host.set (arpMode, (float) r.nextInt (16));

        if (r.nextInt (50) == 0)
            host.processor.getEditorContext().requests.panic = true;

        [[maybe_unused]] const auto step = host.processor.getEditorContext().playback.getPlayheadStep();
        [[maybe_unused]] const auto chord = host.processor.getEditorContext().playback.getDisplayChord();
        [[maybe_unused]] const auto held = host.processor.getEditorContext().playback.getHeldNotes();
        [[maybe_unused]] const auto* view = host.processor.getEditorContext().patterns.acquireForView (true);
        host.processor.getEditorContext().requests.randomize.exchange (false);

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    player.stop();

    EXPECT_GT (player.blocks.load(), 100);
    EXPECT_GT (player.notes.load(), 10);
}

// An offline bounce renders inside its blocks while the editor keeps editing
// the song: the blocks must read only what the message thread published.
TEST (PlaybackConcurrency, OfflineBlocksRenderBesideSongEdits)
{
    HeadlessProcessor host;
    host.processor.setNonRealtime (true);
    host.playHead.playing = true;

    AudioThreadPlayer player (host, 11, 8, 10);

    auto& song = host.processor.getEditorContext().song;
    juce::Random r (13);
    const auto until = juce::Time::getMillisecondCounter() + 1500;

    while (juce::Time::getMillisecondCounter() < until)
    {
        switch (r.nextInt (6))
        {
            case 0: song.editLive ([&r] (LiveLayer& live) { live.cells[(size_t) r.nextInt (gridRows)][(size_t) r.nextInt (gridColumns)] = r.nextInt (8); }); break;
            case 1: song.editLive ([&r] (LiveLayer& live) { live.lanes[(size_t) r.nextInt (laneCount)][(size_t) r.nextInt (gridColumns)] = r.nextInt (128); }); break;
            case 2: song.editLive ([&r] (LiveLayer& live) { live.ties[(size_t) r.nextInt (gridRows)][(size_t) r.nextInt (gridColumns)] = r.nextInt (2); }); break;
            case 3:
                song.editMarkers ([&r] (Markers& markers) {
                    auto& marker = markers[(size_t) (1 + r.nextInt (markerSlotCount - 1))];
                    marker.used = r.nextBool();
                    marker.stepPos = r.nextInt (64);
                    marker.actions.resize ((size_t) (1 + r.nextInt (maxMarkerActions)));
                });
                break;
            case 4: song.editScene (r.nextInt (sceneCount), [&r] (Scene& scene) { scene.cells[GridRow::step][0] = r.nextInt (2); }); break;
            default: song.switchScene (r.nextInt (4)); break;
        }

        song.markPreviewDirty();

        if (r.nextBool())
            host.render();

        std::this_thread::sleep_for (std::chrono::microseconds (300));
    }

    player.stop();

    EXPECT_GT (player.blocks.load(), 100);
    EXPECT_GT (player.notes.load(), 10);
}
