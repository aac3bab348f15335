#pragma once

#include "engine/PatternPublisher.h"
#include "engine/Scales.h"
#include "history/HostMoveTracker.h"
#include "history/UndoHistory.h"
#include "model/ParameterIds.h"
#include "model/SongModel.h"
#include "presets/PresetLibrary.h"
#include "playback/BlockSettings.h"
#include "editor/EditorContext.h"
#include "processor/CallbackGate.h"
#include "processor/ParameterChangePoll.h"
#include "playback/RenderLoop.h"
#include "processor/RenderRequestPoller.h"
#include "processor/StateHandOver.h"
#include "synth/AuditionSynth.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <mutex>

// The host-facing shell: owns the parameters and the song, answers the host
// and hands the per-block work to the engine.
class PondwalkerAudioProcessor final : public juce::AudioProcessor
{
public:
    PondwalkerAudioProcessor();
    ~PondwalkerAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlock;
    // The host's bypass (the LV2 wrapper's, or the VST3 build's parameter):
    // the host's events pass through, and no note the plug-in began hangs.
    void processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlockBypassed;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    const juce::String getName() const override { return "Pondwalker"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    bool isMidiEffect() const override { return false; }
    bool supportsMPE() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    // One program, named so that VST3 hosts listing it as a program list
    // accept it.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Pondwalker"; }
    void changeProgramName (int, const juce::String&) override {}

    // The VST3 build's own bypass; nullptr in the others.
    juce::AudioProcessorParameter* getBypassParameter() const override { return bypass; }

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Message thread: the standalone playhead's tempo and Play button.
    void setInternalBpm (double bpm);
    double getInternalBpm() const noexcept { return internalBpm.load(); }
    void setStandalonePlaying (bool shouldPlay);
    bool isStandalonePlaying() const noexcept { return standalonePlaying.load(); }

    // Message thread: adopts into the song a state a host loaded from
    // another thread, renders the preview sets when the song or the held
    // notes changed since the last render (the poller and the editor's timer
    // call it; skipped while another thread renders) and publishes the copy
    // a save from another thread writes. Never calls into the host.
    void refreshPreview();

    // The per-block state, for tests and tools that inspect it between blocks.
    const RenderLoop& getRenderLoop() const noexcept { return renderLoop; }

    // Message thread: everything the window works through, and all that a
    // test reaches of the song, the presets, the history and the requests.
    EditorContext& getEditorContext() noexcept { return editorContext; }

private:
    // The root of the saved document; read from any thread, unlike the
    // tree's own state.
    static constexpr const char* stateRootTag = PluginState::rootTag;

    juce::AudioProcessorValueTreeState parameters;
    SongModel song { parameters };

    // The factory list and the user's preset file.
    PresetLibrary presets { song };

    std::atomic<bool> panicRequested { false };
    std::atomic<bool> randomizeRequested { false };
    std::atomic<bool> mutateRequested { false };

    // The Arp tab's Follow toggle; lives here so it survives the editor.
    bool followPlayingScene = false;
    // The preset panel's tab (User after a user preset); survives the editor too.
    bool lastPresetWasUser = false;

    // The editor's read-only view of playback, answered by the render loop.
    class LoopPlaybackView final : public PlaybackView
    {
    public:
        explicit LoopPlaybackView (const RenderLoop& loopToShow) : loop (loopToShow) {}

        int getPlayheadStep() const noexcept override          { return loop.getPlayheadStep(); }
        bool isTransportPlaying() const noexcept override      { return loop.isPlaying(); }
        double getTransportTempo() const noexcept override     { return loop.getTempo(); }
        PitchList getDisplayChord() const noexcept override    { return loop.getDisplayChord(); }
        HeldNotesSnapshot getHeldNotes() const noexcept override { return loop.copyHeldNotes(); }

    private:
        const RenderLoop& loop;
    };

    // The standalone app's Play button and tempo, forwarded to the processor.
    class StandaloneControls final : public StandaloneTransport
    {
    public:
        explicit StandaloneControls (PondwalkerAudioProcessor& owner) : processor (owner) {}

        bool isPlaying() const noexcept override  { return processor.isStandalonePlaying(); }
        void setPlaying (bool shouldPlay) override { processor.setStandalonePlaying (shouldPlay); }
        double getTempo() const noexcept override { return processor.getInternalBpm(); }
        void setTempo (double bpm) override       { processor.setInternalBpm (bpm); }

    private:
        PondwalkerAudioProcessor& processor;
    };

    // Any thread, from parameterMoves: what a move of a listened parameter
    // changes beyond its value.
    void followParameterMove (const char* parameterID, float newValue, ParameterChangePoll::Move move);
    RenderRequestPoller::Found servePolledWork();

    // True where the song may be touched directly: on the message thread,
    // on a thread that holds it locked, or with no message thread at all.
    static bool mayTouchSong();
    void loadState (const void* data, int sizeInBytes);
    void adoptHandedOverLoad();
    void publishForSaving();
    void saveSettledTempo();

    static bool isStandaloneWrapper();
    void openSettingsFile();

    std::unique_ptr<juce::PropertiesFile> settingsFile;
    std::atomic<double> internalBpm { 120.0 };
    juce::uint32 tempoSaveDueAt = 0; // 0: nothing to save
    static constexpr juce::uint32 tempoSettleMs = 500;
    std::atomic<bool> standalonePlaying { false };
    std::atomic<int> lastBuiltInScale { 1 };

    bool playsByItself() const;

    const bool runsStandalone = isStandaloneWrapper();
    juce::AudioProcessorParameter* const bypass = parameters.getParameter (ParamIds::bypass);
    AuditionSynth auditionSynth;
    PatternPublisher patterns;
    BlockParameterSource blockParameters { parameters };
    std::atomic<bool> renderRequested { false };
    std::atomic<int> parameterRevision { 0 };

    StateHandOver stateHandOver;
    std::mutex loadMutex; // one load at a time, so the newest is the one in force
    int adoptedLoad = 0; // message thread: the number of the load the song holds
    int savedSongRevision = -1; // of the song snapshot last copied for saving
    CallbackGate callbackGate;

    RenderLoop renderLoop { RenderLoopLinks { song, patterns, auditionSynth, blockParameters, panicRequested,
                                              randomizeRequested, mutateRequested, renderRequested,
                                              standalonePlaying, internalBpm, parameterRevision } };

    PwkUndo::HostMoveTracker hostMoveTracker { parameters };
    // Message thread: the edit history outlives the editor and is cleared
    // when the host loads a project.
    PwkUndo::UndoHistory history { song, &hostMoveTracker };

    LoopPlaybackView playbackView { renderLoop };
    StandaloneControls standaloneControls { *this };
    EditorContext editorContext { parameters,
                                  song,
                                  presets,
                                  history,
                                  patterns,
                                  playbackView,
                                  EditorRequests { panicRequested, randomizeRequested, mutateRequested,
                                                   followPlayingScene, lastPresetWasUser },
                                  runsStandalone ? &standaloneControls : nullptr };

    static constexpr const char* listenedParameters[] = {
        ParamIds::root, ParamIds::scale, ParamIds::velocityMode, ParamIds::globalTranspose,
        ParamIds::arpInputEnabled, ParamIds::arpVoicing, ParamIds::arpAddBass, ParamIds::arpChordType,
        ParamIds::arpOctave, ParamIds::arpEnabled, ParamIds::arpMode, ParamIds::arpRate, ParamIds::arpOctaves,
        ParamIds::arpGate, ParamIds::arpLength, ParamIds::arpChordRowType, ParamIds::arpGridLength,
        ParamIds::arpCcLaneNumber, ParamIds::arpCcLane2Number, ParamIds::arpArrangerEnabled, ParamIds::arpSwing,
        ParamIds::arpTies, ParamIds::arpSceneIndex, ParamIds::theme
    };

    // Polled at the start of every block and of every message-thread pass.
    ParameterChangePoll parameterMoves { parameters, listenedParameters, std::size (listenedParameters),
                                         [this] (const char* id, float value, ParameterChangePoll::Move move) {
                                             followParameterMove (id, value, move);
                                         } };

    // Declared last: stops before anything it renders from goes away.
    RenderRequestPoller renderPoller { callbackGate, [this] { return servePolledWork(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PondwalkerAudioProcessor)
};
