#pragma once

#include "synth/PluckControls.h"

#include <array>

// One pluck voice: six detuned saws in two groups of three, a sub sine an
// octave down, amp and filter envelopes and a state-variable low-pass per
// channel. Driven by the Synthesiser on the audio thread.
class StandalonePluckVoice final : public juce::SynthesiserVoice
{
public:
    StandalonePluckVoice (const PluckControls& controlsToUse, juce::int64 randomSeed);

    bool canPlaySound (juce::SynthesiserSound* sound) override;
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int pitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}
    void setCurrentPlaybackSampleRate (double newRate) override;

    using juce::SynthesiserVoice::renderNextBlock;
    void renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples) override;

private:
    struct Oscillator
    {
        double phase = 0.0;
        double increment = 0.0;
    };

    // Topology-preserving state-variable filter, low-pass output only.
    struct LowPass
    {
        double s1 = 0.0;
        double s2 = 0.0;

        void clear() noexcept { s1 = s2 = 0.0; }

        double process (double x, double g, double k) noexcept
        {
            const auto hp = (x - (k + g) * s1 - s2) / (1.0 + g * k + g * g);
            const auto bp = g * hp + s1;
            const auto lp = g * bp + s2;
            s1 = 2.0 * bp - s1;
            s2 = 2.0 * lp - s2;
            return lp;
        }
    };

    void endNote();

    const PluckControls& controls;
    juce::Random random;

    std::array<Oscillator, 3> groupA, groupB;
    Oscillator sub;
    juce::ADSR ampEnvelope, filterEnvelope;
    LowPass filterLeft, filterRight;
    PluckFilterSettings filter;
    double lastCutoff = -1.0, lastG = 0.0;
    float gain = 0.0f;
    bool active = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StandalonePluckVoice)
};
