#include "editor/ProcessorEditorContext.h"

#include "processor/PondwalkerAudioProcessor.h"

class ProcessorEditorContext::Playback final : public PlaybackView
{
public:
    explicit Playback (const PondwalkerAudioProcessor& p)
        : processor (p) {}

    int getPlayheadStep() const noexcept override { return processor.getPlayheadStep(); }
    bool isTransportPlaying() const noexcept override { return processor.isTransportPlaying(); }
    double getTransportTempo() const noexcept override { return processor.getTransportTempo(); }
    PitchList getDisplayChord() const noexcept override { return processor.getDisplayChord(); }
    HeldNotesSnapshot getHeldNotes() const noexcept override { return processor.getHeldNotesSnapshot(); }

private:
    const PondwalkerAudioProcessor& processor;
};

class ProcessorEditorContext::Transport final : public StandaloneTransport
{
public:
    explicit Transport (PondwalkerAudioProcessor& p)
        : processor (p) {}

    bool isPlaying() const noexcept override { return processor.isStandalonePlaying(); }
    void setPlaying (bool shouldPlay) override { processor.setStandalonePlaying (shouldPlay); }
    double getTempo() const noexcept override { return processor.getInternalBpm(); }
    void setTempo (double bpm) override { processor.setInternalBpm (bpm); }

private:
    PondwalkerAudioProcessor& processor;
};

ProcessorEditorContext::ProcessorEditorContext (PondwalkerAudioProcessor& processor)
    : playback (std::make_unique<Playback> (processor)), transport (std::make_unique<Transport> (processor)), context { processor.parameters, processor.song, processor.presets, processor.getHistory(), processor.getPatterns(), *playback, EditorRequests { processor.panicRequested, processor.randomizeRequested, processor.mutateRequested, processor.followPlayingScene }, processor.wrapperType == juce::AudioProcessor::wrapperType_Standalone ? transport.get() : nullptr }
{
}

ProcessorEditorContext::~ProcessorEditorContext() = default;
