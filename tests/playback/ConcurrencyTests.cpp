#include "HeadlessProcessor.h"
#include "MessageDispatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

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

// A host that saves, loads and prepares from a thread of its own while the
// message thread edits the song and moves parameters: the state calls read
// only what the message thread published and hand loads over to it. Run
// under ThreadSanitizer this finds any unsynchronised sharing.
TEST (PlaybackConcurrency, HostThreadStateCallsBesideSongEdits)
{
    HeadlessProcessor host;
    auto& processor = host.processor;
    auto& song = host.song;

    juce::MemoryBlock loaded;
    processor.getStateInformation (loaded);

    std::atomic<bool> stopping { false };
    std::atomic<int> rounds { 0 };
    std::atomic<int> incompleteSaves { 0 };

    // A whole document: the parameters and the song's two children.
    auto isComplete = [] (const juce::MemoryBlock& saved) {
        const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        return xml != nullptr && xml->getChildByName ("Scenes") != nullptr && xml->getChildByName ("Markers") != nullptr
               && xml->getChildByAttribute ("id", ParamIds::arpGate) != nullptr;
    };

    std::thread hostThread ([&processor, &loaded, &stopping, &rounds, &incompleteSaves, isComplete] {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (16384);

        while (! stopping.load())
        {
            processor.prepareToPlay (48000.0, 512);

            for (int block = 0; block < 4; ++block)
            {
                midi.clear();
                processor.processBlock (buffer, midi);
            }

            juce::MemoryBlock saved;
            processor.getStateInformation (saved);
            processor.setStateInformation (loaded.getData(), (int) loaded.getSize());

            juce::MemoryBlock savedAfterLoad;
            processor.getStateInformation (savedAfterLoad);

            if (! isComplete (saved) || ! isComplete (savedAfterLoad))
                incompleteSaves.fetch_add (1);

            rounds.fetch_add (1);
        }
    });

    juce::Random r (17);
    const auto until = juce::Time::getMillisecondCounter() + 1500;

    while (juce::Time::getMillisecondCounter() < until)
    {
        switch (r.nextInt (6))
        {
            case 0:
            {
                const auto row = (size_t) r.nextInt (gridRows);
                const auto column = (size_t) r.nextInt (gridColumns);
                const auto value = r.nextInt (8);
                song.editLive ([&] (LiveLayer& live) { live.cells[row][column] = value; });
                break;
            }
            case 1:
            {
                const auto slot = (size_t) (1 + r.nextInt (markerSlotCount - 1));
                const auto used = r.nextBool();
                const auto stepPos = r.nextInt (64);
                song.editMarkers ([&] (Markers& markers) {
                    markers[slot].used = used;
                    markers[slot].stepPos = stepPos;
                });
                break;
            }
            case 2:
            {
                const auto slot = r.nextInt (sceneCount);
                const auto value = r.nextInt (2);
                song.editScene (slot, [&] (Scene& scene) { scene.cells[GridRow::step][0] = value; });
                break;
            }
            case 3: song.switchScene (r.nextInt (4)); break;
            case 4: host.set (arpGate, 0.05f + 0.9f * r.nextFloat()); break;
            default: host.set (arpMode, (float) r.nextInt (16)); break;
        }

        song.markPreviewDirty();
        host.render();
        std::this_thread::sleep_for (std::chrono::microseconds (300));
    }

    stopping = true;
    hostThread.join();

    EXPECT_GT (rounds.load(), 10);
    EXPECT_EQ (incompleteSaves.load(), 0);
}

// A save from the host's thread right after its load gives the loaded
// document, before and after the message thread has applied it.
TEST (PlaybackConcurrency, HostThreadSaveRightAfterALoadGivesTheLoadedDocument)
{
    HeadlessProcessor host;
    auto& processor = host.processor;

    auto& song = host.song;

    host.set (arpGate, 0.3f);
    song.editLive ([] (LiveLayer& live) { live.cells[0][3] = 5; });
    song.editMarkers ([] (Markers& markers) {
        markers[2].used = true;
        markers[2].stepPos = 24;
    });
    host.render();

    juce::MemoryBlock document;
    processor.getStateInformation (document);

    host.set (arpGate, 0.8f);
    song.editLive ([] (LiveLayer& live) { live.cells[0][3] = 1; });
    song.editMarkers ([] (Markers& markers) { markers[2].used = false; });
    host.render();

    auto saveOnHostThread = [&processor] {
        juce::MemoryBlock saved;
        std::thread ([&] { processor.getStateInformation (saved); }).join();
        return saved;
    };

    std::thread ([&] { processor.setStateInformation (document.getData(), (int) document.getSize()); }).join();
    EXPECT_EQ (saveOnHostThread(), document);

    host.render();
    EXPECT_EQ (saveOnHostThread(), document);
    EXPECT_EQ (song.liveCells()[0][3], 5);
    EXPECT_FLOAT_EQ (host.get (arpGate), 0.3f);

    // Host automation after the message thread's last turn is saved too.
    std::thread ([&] { host.set (arpGate, 0.6f); }).join();
    juce::MemoryBlock onMessageThread;
    processor.getStateInformation (onMessageThread);
    EXPECT_EQ (saveOnHostThread(), onMessageThread);
}

namespace
{
// Every factory preset's state, as a host saves it from an instance that
// loaded the preset.
std::vector<std::pair<juce::String, juce::MemoryBlock>> factoryPresetStates()
{
    HeadlessProcessor source;
    auto& presets = source.processor.getEditorContext().presets;
    std::vector<std::pair<juce::String, juce::MemoryBlock>> states;

    for (int i = 0; i < (int) presets.entries().size(); ++i)
    {
        if (! presets.entries()[(size_t) i].isFactory || ! presets.loadByIndex (i))
            continue;

        source.render();
        juce::MemoryBlock state;
        source.processor.getStateInformation (state);
        states.emplace_back (presets.entries()[(size_t) i].name, state);
    }

    return states;
}

void loadOnHostThread (PondwalkerAudioProcessor& processor, const juce::MemoryBlock& state)
{
    std::thread ([&] { processor.setStateInformation (state.getData(), (int) state.getSize()); }).join();
}

// Blocks back to back with no turn of the message thread in between, a
// chord held from the first; what they send, with times from the start.
std::vector<TimedEvent> playWithoutMessageThread (HeadlessProcessor& host, int blocks)
{
    std::vector<TimedEvent> timed;

    for (int block = 0; block < blocks; ++block)
    {
        if (block == 0)
            for (auto note : { 60, 64, 67 })
                host.press (note);

        const auto start = host.elapsed;

        for (const auto& e : host.process (512))
            timed.push_back ({ start + e.sample, e });
    }

    return timed;
}

bool sameEvents (const std::vector<TimedEvent>& a, const std::vector<TimedEvent>& b)
{
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const TimedEvent& x, const TimedEvent& y) {
        return x.time == y.time && x.event.type == y.event.type && x.event.channel == y.event.channel
               && x.event.data1 == y.event.data1 && x.event.data2 == y.event.data2;
    });
}
} // namespace

// A host loads a project's state from a thread of its own and bounces at
// once: the bounce plays the loaded patch from its first note, as an
// instance that had all the message thread's time in the world plays it.
TEST (PlaybackConcurrency, AStateLoadedOnAHostThreadIsInForceAtTheNextBlock)
{
    const auto states = factoryPresetStates();
    ASSERT_GT (states.size(), 10u);
    constexpr int blocks = 8 * 48000 / 512; // four bars at 120 bpm
    size_t playing = 0;

    for (const auto& [name, state] : states)
    {
        SCOPED_TRACE (name);

        HeadlessProcessor settled;
        settled.processor.setNonRealtime (true);
        settled.playHead.playing = true;
        settled.processor.setStateInformation (state.getData(), (int) state.getSize());
        settled.render();
        const auto expected = playWithoutMessageThread (settled, blocks);

        HeadlessProcessor loaded;
        loaded.processor.setNonRealtime (true);
        loaded.playHead.playing = true;
        loadOnHostThread (loaded.processor, state);
        const auto bounced = playWithoutMessageThread (loaded, blocks);

        playing += expected.empty() ? 0 : 1;
        EXPECT_TRUE (sameEvents (bounced, expected)) << bounced.size() << " events against " << expected.size();
    }

    EXPECT_GT (playing, states.size() / 2);
}

// The same while the transport plays in realtime: the first block after a
// load from a host thread plays the new patch, exactly as an instance whose
// message thread applied the load before that block.
TEST (PlaybackConcurrency, TheFirstRealtimeBlockAfterAHostThreadLoadPlaysTheNewPatch)
{
    const auto states = factoryPresetStates();
    ASSERT_GT (states.size(), 10u);

    for (size_t i = 1; i < states.size(); ++i)
    {
        const auto& [name, state] = states[i];
        SCOPED_TRACE (name);

        HeadlessProcessor settled, loaded;

        for (auto* host : { &settled, &loaded })
        {
            host->playHead.playing = true;
            host->processor.setStateInformation (states[0].second.getData(), (int) states[0].second.getSize());
            host->render();
            playWithoutMessageThread (*host, 10);
        }

        settled.processor.setStateInformation (state.getData(), (int) state.getSize());
        settled.render();
        loadOnHostThread (loaded.processor, state);

        EXPECT_TRUE (sameEvents (playWithoutMessageThread (loaded, 40), playWithoutMessageThread (settled, 40)));
    }
}

// A load handed over from a host thread, then a later one on the message
// thread, with passes between and after: the later one holds in the song,
// in what plays and in the next save.
TEST (PlaybackConcurrency, TheLastLoadWinsWhateverTheThreads)
{
    const auto states = factoryPresetStates();
    ASSERT_GT (states.size(), 2u);
    const auto& first = states[1].second;
    const auto& second = states[2].second;

    HeadlessProcessor reference;
    reference.processor.setNonRealtime (true);
    reference.playHead.playing = true;
    reference.processor.setStateInformation (second.getData(), (int) second.getSize());
    reference.render();
    const auto expected = playWithoutMessageThread (reference, 200);
    const auto expectedCells = reference.song.liveCells();

    for (const auto passBetween : { false, true })
    {
        SCOPED_TRACE (passBetween ? "a pass between the loads" : "no pass between the loads");
        HeadlessProcessor host;
        host.processor.setNonRealtime (true);
        host.playHead.playing = true;

        loadOnHostThread (host.processor, first);

        if (passBetween)
            host.render();

        host.processor.setStateInformation (second.getData(), (int) second.getSize());
        host.render();
        host.render();

        EXPECT_EQ (host.song.liveCells(), expectedCells);
        juce::MemoryBlock saved;
        std::thread ([&] { host.processor.getStateInformation (saved); }).join();
        EXPECT_EQ (saved, second);
        EXPECT_TRUE (sameEvents (playWithoutMessageThread (host, 200), expected));
    }
}

// Hosts load, save, prepare and delete instances from threads of their own
// while the message thread edits and runs its passes, timers included. Run
// under ThreadSanitizer this finds any unsynchronised sharing; elsewhere a
// delete that waited for ever on a pass would hang it.
TEST (PlaybackConcurrency, HostThreadLoadsSavesPreparesAndDeletesBesidePasses)
{
    const juce::ScopedJuceInitialiser_GUI juceInit;
    const auto states = factoryPresetStates();
    ASSERT_GT (states.size(), 3u);

    for (int round = 0; round < 6; ++round)
    {
        auto processor = std::make_unique<PondwalkerAudioProcessor>();
        auto& song = processor->getEditorContext().song;
        std::atomic<bool> editing { true }, windowClosed { false }, deleted { false };

        std::thread hostThread ([&processor, &states, &editing, &windowClosed, &deleted, round] {
            juce::AudioBuffer<float> buffer (2, 512);
            juce::MidiBuffer midi;

            for (int i = 0; i < 20; ++i)
            {
                const auto& state = states[(size_t) ((round + i) % (int) states.size())].second;
                processor->prepareToPlay (48000.0, 512);
                processor->setStateInformation (state.getData(), (int) state.getSize());
                processor->processBlock (buffer, midi);
                juce::MemoryBlock saved;
                processor->getStateInformation (saved);
            }

            // A host closes the window before it deletes; the last load is
            // handed over and perhaps not adopted yet.
            editing = false;

            while (! windowClosed.load())
                std::this_thread::yield();

            processor->setStateInformation (states[0].second.getData(), (int) states[0].second.getSize());
            processor.reset();
            deleted = true;
        });

        juce::Random r (round);

        while (editing.load())
        {
            switch (r.nextInt (3))
            {
                case 0: song.editLive ([&r] (LiveLayer& live) { live.cells[0][(size_t) r.nextInt (gridColumns)] = r.nextInt (8); }); break;
                case 1: song.switchScene (r.nextInt (4)); break;
                default: song.setPlainValue (arpGate, 0.05f + 0.9f * r.nextFloat()); break;
            }

            juce::MemoryBlock saved;
            processor->getStateInformation (saved);
            juce::dispatchNextMessageOnSystemQueue (true);
        }

        windowClosed = true;

        while (! deleted.load())
            juce::dispatchNextMessageOnSystemQueue (true);

        hostThread.join();
    }
}

// The message thread switches scenes while a host thread saves: every save
// is one song, the live grid with the settings of the same scene, never the
// new scene's settings over the old scene's grid.
TEST (PlaybackConcurrency, AHostThreadSaveIsOneSongWhileScenesSwitch)
{
    HeadlessProcessor host;
    auto& song = host.song;

    // Scene i plays only step i, in mode i + 1.
    for (int i = 0; i < 4; ++i)
        song.editScene (i, [i] (Scene& scene) {
            scene.cells[GridRow::step].fill (0);
            scene.cells[GridRow::step][(size_t) i] = 1;
            scene.mode = i + 1;
        });

    host.render();

    std::atomic<bool> stopping { false };
    std::atomic<int> saves { 0 }, mixed { 0 };

    std::thread saver ([&] {
        while (! stopping.load())
        {
            juce::MemoryBlock saved;
            host.processor.getStateInformation (saved);
            const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
            const auto steps = juce::StringArray::fromTokens (xml->getStringAttribute ("cells_r4"), ",", "");
            const auto mode = xml->getChildByAttribute ("id", arpMode)->getDoubleAttribute ("value");

            if (steps.indexOf ("1") + 1 != juce::roundToInt (mode))
                mixed.fetch_add (1);

            saves.fetch_add (1);
        }
    });

    juce::Random r (31);
    const auto until = juce::Time::getMillisecondCounter() + 1000;

    while (juce::Time::getMillisecondCounter() < until || saves.load() < 50)
    {
        song.switchScene (r.nextInt (4));

        if (r.nextBool())
            host.render();
    }

    stopping = true;
    saver.join();

    EXPECT_EQ (mixed.load(), 0) << "of " << saves.load() << " saves";
}
