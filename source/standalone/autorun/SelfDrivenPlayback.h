#pragma once

#include "processor/EditorContext.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Keeps something playing for the screenshot pass: a C major chord held
// and the transport running. When no audio device runs the processor (a
// virtual display, a machine without sound, the screenshot tool), it plays
// the processor's blocks itself on the message thread, in real time, as an
// audio device would. Settings go through the parameters and the Play
// button's transport, as the user's would.
class SelfDrivenPlayback final
{
public:
    // deviceMayRun: the standalone app, whose audio device may be running
    // the processor already; it is given 300 ms to show a playhead.
    SelfDrivenPlayback (juce::AudioProcessor& processor, EditorContext& context, bool deviceMayRun);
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

    void setAutoplay (float plainValue);
    void beginSelfDriving();
    void playDueBlocks();

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 480;

    juce::AudioProcessor& processor;
    EditorContext& context;
    const bool deviceMayRun;
    PlayHead playHead;
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
    bool started = false, selfDriven = false, chordSent = false;
    double startedAtMs = 0.0, playedUntilMs = 0.0;
    float autoplayBefore = 0.0f;
    bool playingBefore = false;
};
