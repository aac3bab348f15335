#pragma once

#include "editor/EditorContext.h"

#include <juce_audio_processors/juce_audio_processors.h>

// Keeps something playing for the screenshot pass: a C major chord held
// and the transport running. No audio device runs the processor, so this
// plays its blocks on the message thread, in real time, as a device would.
// Settings go through the parameters, as the user's would.
class SelfDrivenPlayback final
{
public:
    SelfDrivenPlayback (juce::AudioProcessor& processor, EditorContext& context);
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
    void begin();
    void playDueBlocks();

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 480;

    juce::AudioProcessor& processor;
    EditorContext& context;
    PlayHead playHead;
    juce::AudioBuffer<float> audio { 2, blockSize };
    juce::MidiBuffer midi;
    bool started = false, chordSent = false;
    double playedUntilMs = 0.0;
    float autoplayBefore = 0.0f;
};
