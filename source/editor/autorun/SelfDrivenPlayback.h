#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class PondwalkerAudioProcessor;

// Keeps something playing for the screenshot pass: a C major chord held
// and the transport running. When no audio device runs the processor (a
// virtual display, a machine without sound, the screenshot tool), it plays
// the processor's blocks itself on the message thread, in real time.
class SelfDrivenPlayback final
{
public:
    // deviceMayRun: the standalone app, whose audio device may be running
    // the processor already; it is given 300 ms to show a playhead.
    SelfDrivenPlayback (PondwalkerAudioProcessor& processor, bool deviceMayRun);
    ~SelfDrivenPlayback();

    // Called every few milliseconds by the pass.
    void keepGoing();

private:
    struct PlayHead final : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override;

        double bpm = 120.0;
        juce::int64 timeInSamples = 0;
    };

    void beginSelfDriving();
    void playDueBlocks();

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 480;

    PondwalkerAudioProcessor& processor;
    const bool deviceMayRun;
    PlayHead playHead;
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
    bool started = false, selfDriven = false, chordSent = false;
    double startedAtMs = 0.0, playedUntilMs = 0.0;
    float autoplayBefore = 0.0f;
    bool playingBefore = false;
};
