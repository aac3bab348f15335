#include "synth/StandalonePluckVoice.h"

#include "synth/StandalonePluckSound.h"

#include <cmath>

namespace
{
constexpr double invSqrt3 = 0.5773503;
constexpr double subLevel = 0.35;

double wrapPhase (double phase) noexcept
{
    return phase >= 1.0 ? phase - 1.0 : phase;
}

double nextSaw (double& phase, double increment) noexcept
{
    const auto value = 2.0 * phase - 1.0;
    phase = wrapPhase (phase + increment);
    return value;
}
} // namespace

StandalonePluckVoice::StandalonePluckVoice (const PluckControls& controlsToUse, juce::int64 randomSeed)
    : controls (controlsToUse), random (randomSeed)
{
}

bool StandalonePluckVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<StandalonePluckSound*> (sound) != nullptr;
}

void StandalonePluckVoice::setCurrentPlaybackSampleRate (double newRate)
{
    juce::SynthesiserVoice::setCurrentPlaybackSampleRate (newRate);

    if (newRate <= 0.0)
        return;

    ampEnvelope.setSampleRate (newRate);
    filterEnvelope.setSampleRate (newRate);
    ampEnvelope.setParameters ({ 0.003f, 0.25f, 0.0f, 0.08f });
    filterEnvelope.setParameters ({ 0.002f, 0.12f, 0.25f, 0.05f });
    filterLeft.clear();
    filterRight.clear();
    lastCutoff = -1.0;
}

void StandalonePluckVoice::startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int)
{
    const auto sr = getSampleRate();

    if (sr <= 0.0)
    {
        // Without a rate there is nothing to play; free the voice so it is not stuck.
        clearCurrentNote();
        return;
    }

    const auto f0 = 440.0 * std::exp2 ((midiNoteNumber - 81) / 12.0);
    const auto c = static_cast<double> (pluckCharacter (controls));
    const auto detune = std::exp2 ((c * 9.0 + 5.0) / 1200.0);
    const auto spread = std::exp2 ((c * 18.0 + 3.0) / 1200.0);
    const std::array<double, 3> offsets { 1.0 / spread, 1.0, spread };

    for (size_t i = 0; i < 3; ++i)
    {
        groupA[i].increment = f0 / detune * offsets[i] / sr;
        groupA[i].phase = random.nextDouble();
    }

    // Group B starts half a cycle away so the two groups do not begin in step.
    for (size_t i = 0; i < 3; ++i)
    {
        groupB[i].increment = f0 * detune * offsets[i] / sr;
        groupB[i].phase = wrapPhase (random.nextDouble() + 0.5);
    }

    sub.increment = f0 * 0.5 / sr;
    sub.phase = random.nextDouble();

    filter = computePluckFilter (controls, sr);
    filterLeft.clear();
    filterRight.clear();
    lastCutoff = -1.0;

    const bool sustained = controls.sustainMode > 0.5f;
    ampEnvelope.setParameters ({ 0.003f,
                                 static_cast<float> (pluckAmpDecaySeconds (controls)),
                                 sustained ? 0.7f : 0.0f,
                                 sustained ? 0.2f : 0.08f });

    gain = juce::jlimit (0.0f, 1.0f, velocity) * 0.15f;
    ampEnvelope.noteOn();
    filterEnvelope.noteOn();
    active = true;
}

void StandalonePluckVoice::stopNote (float, bool allowTailOff)
{
    if (allowTailOff && active)
    {
        ampEnvelope.noteOff();
        filterEnvelope.noteOff();
        return;
    }

    ampEnvelope.reset();
    filterEnvelope.reset();
    endNote();
}

void StandalonePluckVoice::endNote()
{
    clearCurrentNote();
    active = false;
}

void StandalonePluckVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    if (! active)
        return;

    const auto sr = getSampleRate();
    filter = computePluckFilter (controls, sr);

    const auto k = 1.0 / std::max (filter.resonance, 0.5);
    const auto maxCutoff = 0.49 * sr;
    const auto main = static_cast<double> (filter.mainWeight) * invSqrt3;
    const auto cross = static_cast<double> (filter.crossWeight) * invSqrt3;
    const auto numChannels = output.getNumChannels();

    if (numChannels == 0)
        return;

    auto* const outLeft = output.getWritePointer (0);
    auto* const outRight = numChannels > 1 ? output.getWritePointer (1) : nullptr;

    for (int i = startSample; i < startSample + numSamples; ++i)
    {
        const auto a = static_cast<double> (ampEnvelope.getNextSample());
        const auto e = static_cast<double> (filterEnvelope.getNextSample());

        // Once the filter envelope settles the cutoff stops moving, so tan() is only
        // paid while it moves.
        const auto cutoff = juce::jlimit (20.0, maxCutoff, filter.baseCutoff + (filter.peakCutoff - filter.baseCutoff) * e);

        if (std::not_equal_to<>() (cutoff, lastCutoff))
        {
            lastCutoff = cutoff;
            lastG = std::tan (juce::MathConstants<double>::pi * cutoff / sr);
        }

        double sawA = 0.0, sawB = 0.0;

        for (auto& osc : groupA)
            sawA += nextSaw (osc.phase, osc.increment);

        for (auto& osc : groupB)
            sawB += nextSaw (osc.phase, osc.increment);

        const auto subValue = std::sin (juce::MathConstants<double>::twoPi * sub.phase) * subLevel;
        sub.phase = wrapPhase (sub.phase + sub.increment);

        const auto inLeft = sawB * cross + sawA * main + subValue;
        const auto inRight = sawB * main + sawA * cross + subValue;
        const auto level = a * static_cast<double> (gain);
        const auto left = static_cast<float> (filterLeft.process (inLeft, lastG, k) * level);
        const auto right = static_cast<float> (filterRight.process (inRight, lastG, k) * level);

        if (outRight == nullptr)
        {
            outLeft[i] += (left + right) * 0.5f;
        }
        else
        {
            outLeft[i] += left;
            outRight[i] += right;

            for (int ch = 2; ch < numChannels; ++ch)
                output.addSample (ch, i, left);
        }

        if (! ampEnvelope.isActive())
        {
            endNote();
            break;
        }
    }
}
