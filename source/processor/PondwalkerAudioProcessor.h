#pragma once

#include "model/SongModel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// The host-facing shell: owns the parameters and the song, answers the host
// and hands the per-block work to the engine.
class PondwalkerAudioProcessor final : public juce::AudioProcessor,
                                       private juce::AudioProcessorValueTreeState::Listener,
                                       private juce::Timer,
                                       private juce::AsyncUpdater
{
public:
    PondwalkerAudioProcessor();
    ~PondwalkerAudioProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override;
    using AudioProcessor::processBlock;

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

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    // Message thread: the standalone playhead's tempo and Play button.
    void setInternalBpm (double bpm);
    double getInternalBpm() const noexcept { return internalBpm.load(); }
    void setStandalonePlaying (bool shouldPlay);
    bool isStandalonePlaying() const noexcept { return standalonePlaying.load(); }

    juce::AudioProcessorValueTreeState parameters;
    SongModel song { parameters };

    std::atomic<bool> panicRequested { false };
    std::atomic<bool> randomizeRequested { false };
    std::atomic<bool> mutateRequested { false };

    // The Arp tab's Follow toggle; lives here so it survives the editor.
    bool followPlayingScene = false;

    int getLastBuiltInScale() const noexcept { return lastBuiltInScale.load(); }

private:
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void timerCallback() override;
    void handleAsyncUpdate() override;

    static bool isStandaloneWrapper();
    void openSettingsFile();

    std::unique_ptr<juce::PropertiesFile> settingsFile;
    std::atomic<double> internalBpm { 120.0 };
    std::atomic<bool> standalonePlaying { false };
    std::atomic<int> lastBuiltInScale { 1 };

    static constexpr const char* listenedParameters[] = {
        "root", "scale", "velocitymode", "globaltranspose", "arpinputenabled", "arpvoicing", "arpaddbass",
        "arpchordtype", "arpoctave", "arpenabled", "arpmode", "arprate", "arpoctaves", "arpgate", "arplength",
        "arpchordrowtype", "arpgridlength", "arpcclanenumber", "arpcclane2number", "arparrangerenabled",
        "arpswing", "arpties", "arpsceneindex"
    };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PondwalkerAudioProcessor)
};
