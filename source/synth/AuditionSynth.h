#pragma once

#include "synth/PluckControls.h"
#include "synth/PluckSynthesiser.h"

#include <atomic>
#include <vector>

// The built-in preview synth: sixteen pluck voices fed by the MIDI the plug-in
// sends out, a tempo-synced echo and a reverb on a high-passed send, and a
// 50 ms equal-power fade when it is switched on or off. Once faded out it is
// reset and costs nothing but the check that it is off.
class AuditionSynth final
{
public:
    // The plain parameter values one block needs.
    struct Settings
    {
        float cutoff = 920.0f;     // synthcutoff, Hz
        float character = 0.3f;    // synthcharacter, 0..1
        float envAmount = 0.4f;    // synthenvamt, 0..1
        float ampDecay = 0.15f;    // synthampdecay, seconds
        float space = 0.3f;        // synthspace, 0..1
        bool enabled = false;      // synthenabled
        bool arpOn = true;         // arpenabled; off makes held notes sustain
        double bpm = 120.0;        // tempo of the block, for the echo time
    };

    static constexpr int numVoices = 16;
    static_assert (numVoices <= PluckSynthesiser::maxVoices);

    AuditionSynth();

    // Message thread, while the audio thread is not rendering (prepareToPlay).
    // Allocates everything render() needs for blocks of up to maximumBlockSize;
    // larger blocks are rendered in pieces of that size.
    void prepare (double sampleRate, int maximumBlockSize);

    // Audio thread. Adds the synth's sound to a buffer that arrives silent,
    // playing the note and controller messages of outgoingMidi.
    void render (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& outgoingMidi, const Settings& settings);

    // Audio thread: the panic path. Every voice stops at once; the effect tails go on.
    void stopAllVoices();

    // Any thread. The controller-driven values go back to neutral at the start
    // of the next block that is rendered.
    void resetModulation() noexcept;

    // Audio thread: true while the fade level is above silence, so the synth is
    // sounding or still fading out.
    bool isAudible() const noexcept;

private:
    void renderVoices (juce::AudioBuffer<float>& buffer, const juce::MidiBuffer& midi, int start, int length, bool lastPiece);
    void storeModulation (int controller, int value) noexcept;
    void applySpace (juce::AudioBuffer<float>& buffer, int start, int length, float echoAmount, float reverbAmount, int delaySamples);
    void applyFade (juce::AudioBuffer<float>& buffer, int start, int length, bool on);
    void resetWhenSilent();

    PluckControls controls;
    PluckSynthesiser synth;
    juce::Reverb reverb;
    juce::MidiBuffer pieceMidi;

    std::vector<float> delayLeft, delayRight;
    int writeIndex = 0;
    juce::AudioBuffer<float> sendBuffer;

    double sampleRate = 0.0;
    int maxPieceSize = 0;
    double fadeLevel = 0.0;

    double highPassCoefficient = 1.0;
    double hpInLeft = 0.0, hpOutLeft = 0.0, hpInRight = 0.0, hpOutRight = 0.0;

    std::atomic<bool> modulationResetPending { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AuditionSynth)
};
