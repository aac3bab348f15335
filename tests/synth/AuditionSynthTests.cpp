#include "synth/AuditionSynth.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace
{
using Settings = AuditionSynth::Settings;

// A dry, steady voice: no effects, an open static filter, sustained notes.
Settings drySustained()
{
    Settings s;
    s.enabled = true;
    s.space = 0.0f;
    s.arpOn = false;
    s.cutoff = 18000.0f;
    s.envAmount = 0.0f;
    return s;
}

// Drives one synth block by block, playing scheduled MIDI and recording the output.
class Rig
{
public:
    explicit Rig (double rate = 48000.0, int preparedBlock = 480, int renderBlock = 480)
        : sampleRate (rate), blockSize (renderBlock)
    {
        synth.prepare (sampleRate, preparedBlock);
    }

    void noteOn (double seconds, int note, float velocity = 1.0f, int channel = 1)
    {
        schedule (seconds, juce::MidiMessage::noteOn (channel, note, velocity));
    }

    void noteOff (double seconds, int note, int channel = 1)
    {
        schedule (seconds, juce::MidiMessage::noteOff (channel, note));
    }

    void controller (double seconds, int number, int value)
    {
        schedule (seconds, juce::MidiMessage::controllerEvent (1, number, value));
    }

    void renderFor (double seconds)
    {
        const auto end = position + static_cast<juce::int64> (std::llround (seconds * sampleRate));

        while (position < end)
        {
            const auto n = static_cast<int> (std::min<juce::int64> (blockSize, end - position));
            juce::AudioBuffer<float> buffer (2, n);
            buffer.clear();
            juce::MidiBuffer midi;

            for (const auto& [when, message] : events)
                if (when >= position && when < position + n)
                    midi.addEvent (message, static_cast<int> (when - position));

            synth.render (buffer, midi, settings);

            for (int i = 0; i < n; ++i)
            {
                left.push_back (buffer.getSample (0, i));
                right.push_back (buffer.getSample (1, i));
            }

            position += n;
        }
    }

    int index (double seconds) const
    {
        return juce::jlimit (0, static_cast<int> (left.size()), static_cast<int> (std::lround (seconds * sampleRate)));
    }

    const double sampleRate;
    const int blockSize;
    AuditionSynth synth;
    Settings settings = drySustained();
    std::vector<float> left, right;

private:
    void schedule (double seconds, const juce::MidiMessage& message)
    {
        events.emplace_back (static_cast<juce::int64> (std::llround (seconds * sampleRate)), message);
    }

    std::vector<std::pair<juce::int64, juce::MidiMessage>> events;
    juce::int64 position = 0;
};

float peakAbs (const Rig& rig, double from, double to)
{
    float peak = 0.0f;

    for (int i = rig.index (from); i < rig.index (to); ++i)
        peak = std::max ({ peak, std::abs (rig.left[static_cast<size_t> (i)]), std::abs (rig.right[static_cast<size_t> (i)]) });

    return peak;
}

bool silentFrom (const Rig& rig, double from)
{
    for (auto i = static_cast<size_t> (rig.index (from)); i < rig.left.size(); ++i)
        if (rig.left[i] != 0.0f || rig.right[i] != 0.0f)
            return false;

    return true;
}

// Magnitude spectrum of a Hann-windowed stretch, zero-padded to 2^order points.
struct Spectrum
{
    std::vector<float> magnitudes;
    double binHz = 0.0;

    double strongestFrequency (double lowHz, double highHz) const
    {
        auto best = static_cast<size_t> (std::ceil (lowHz / binHz));

        for (auto bin = best; static_cast<double> (bin) * binHz < highHz; ++bin)
            if (magnitudes[bin] > magnitudes[best])
                best = bin;

        return static_cast<double> (best) * binHz;
    }

    float strongestMagnitude (double lowHz, double highHz) const
    {
        return magnitudes[static_cast<size_t> (std::lround (strongestFrequency (lowHz, highHz) / binHz))];
    }

    double powerFractionAbove (double splitHz) const
    {
        double above = 0.0, total = 0.0;

        for (size_t bin = 1; bin < magnitudes.size(); ++bin)
        {
            const auto power = static_cast<double> (magnitudes[bin]) * static_cast<double> (magnitudes[bin]);
            total += power;

            if (static_cast<double> (bin) * binHz >= splitHz)
                above += power;
        }

        return total > 0.0 ? above / total : 0.0;
    }
};

Spectrum spectrumOf (const std::vector<float>& signal, int start, int length, double sampleRate, int order)
{
    juce::dsp::FFT fft (order);
    const auto size = fft.getSize();
    std::vector<float> data (static_cast<size_t> (size) * 2, 0.0f);

    for (int i = 0; i < std::min (length, size); ++i)
    {
        const auto window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (length - 1));
        data[static_cast<size_t> (i)] = static_cast<float> (window) * signal[static_cast<size_t> (start + i)];
    }

    fft.performFrequencyOnlyForwardTransform (data.data());

    Spectrum spectrum;
    spectrum.magnitudes.assign (data.begin(), data.begin() + size / 2 + 1);
    spectrum.binHz = sampleRate / size;
    return spectrum;
}

Spectrum spectrumOf (const Rig& rig, double from, double to, int order = 17)
{
    return spectrumOf (rig.left, rig.index (from), rig.index (to) - rig.index (from), rig.sampleRate, order);
}

// Amplitude of a sinusoid of a known frequency in a stretch of the left channel.
double toneAmplitude (const Rig& rig, double from, double to, double hz)
{
    const auto start = rig.index (from);
    const auto length = rig.index (to) - start;
    double re = 0.0, im = 0.0, windowSum = 0.0;

    for (int i = 0; i < length; ++i)
    {
        const auto window = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * i / (length - 1));
        const auto phase = juce::MathConstants<double>::twoPi * hz * (start + i) / rig.sampleRate;
        const auto x = window * static_cast<double> (rig.left[static_cast<size_t> (start + i)]);
        re += x * std::cos (phase);
        im -= x * std::sin (phase);
        windowSum += window;
    }

    return 2.0 * std::hypot (re, im) / windowSum;
}

// c[lag] = sum over i of a[i + lag] * b[i], for lags 0 .. a.size() - 1.
std::vector<float> crossCorrelation (const std::vector<float>& a, const std::vector<float>& b)
{
    int order = 1;

    while ((size_t { 1 } << order) < a.size() + b.size())
        ++order;

    juce::dsp::FFT fft (order);
    const auto size = static_cast<size_t> (fft.getSize());
    std::vector<float> fa (size * 2, 0.0f), fb (size * 2, 0.0f);
    std::copy (a.begin(), a.end(), fa.begin());
    std::copy (b.begin(), b.end(), fb.begin());
    fft.performRealOnlyForwardTransform (fa.data());
    fft.performRealOnlyForwardTransform (fb.data());

    for (size_t k = 0; k < size; ++k)
    {
        const auto re = fa[2 * k] * fb[2 * k] + fa[2 * k + 1] * fb[2 * k + 1];
        const auto im = fa[2 * k + 1] * fb[2 * k] - fa[2 * k] * fb[2 * k + 1];
        fa[2 * k] = re;
        fa[2 * k + 1] = im;
    }

    fft.performRealOnlyInverseTransform (fa.data());
    fa.resize (a.size());
    return fa;
}

double midiHz (int note)
{
    return 440.0 * std::exp2 ((note - 81) / 12.0);
}
} // namespace

//==============================================================================
class PluckPitch : public testing::TestWithParam<int>
{
};

TEST_P (PluckPitch, SawsSitOnTheNotePitchAndTheSubAnOctaveBelow)
{
    const auto note = GetParam();
    const auto f0 = midiHz (note);

    Rig rig;
    rig.settings.character = 0.0f;
    rig.noteOn (0.0, note);
    rig.renderFor (0.6);

    const auto spectrum = spectrumOf (rig, 0.1, 0.6);

    // The six detuned saws cluster within a few cents of f0.
    EXPECT_NEAR (spectrum.strongestFrequency (f0 * 0.75, f0 * 1.4), f0, 3.0);
    EXPECT_NEAR (spectrum.strongestFrequency (f0 * 0.3, f0 * 0.7), f0 * 0.5, 0.5);

    // The saws' harmonic series starts at f0: there is no partial at 1.5 f0, which
    // a series built on the sub's frequency would have.
    EXPECT_LT (spectrum.strongestMagnitude (f0 * 1.45, f0 * 1.55), 0.05f * spectrum.strongestMagnitude (f0 * 0.95, f0 * 1.05));
}

INSTANTIATE_TEST_SUITE_P (Notes, PluckPitch, testing::Values (81, 69, 93));

//==============================================================================
TEST (PluckSpace, WithoutSpaceThePluckEndsCleanlyAfterItsRelease)
{
    Rig rig;
    rig.settings.arpOn = true;
    rig.settings.cutoff = 920.0f;
    rig.settings.envAmount = 0.4f;
    rig.noteOn (0.0, 81);
    rig.noteOff (0.1, 81);
    rig.renderFor (1.0);

    EXPECT_GT (peakAbs (rig, 0.0, 0.1), 0.01f);
    // Release is 80 ms from the note-off; nothing may follow it.
    EXPECT_TRUE (silentFrom (rig, 0.1 + 0.08 + 0.003));
}

TEST (PluckSpace, StoppingAllVoicesSilencesTheDrySoundAtOnce)
{
    // Held notes on two channels, and one already ringing out its 200 ms release:
    // none of them may go on into a release tail.
    Rig rig;
    rig.noteOn (0.0, 69);
    rig.noteOn (0.0, 76, 1.0f, 16);
    rig.noteOn (0.0, 81);
    rig.noteOff (0.08, 81);
    rig.renderFor (0.1);
    ASSERT_GT (peakAbs (rig, 0.09, 0.1), 0.01f);

    rig.synth.stopAllVoices();
    rig.renderFor (0.1);
    EXPECT_TRUE (silentFrom (rig, 0.1));
}

class PluckEcho : public testing::TestWithParam<double>
{
};

TEST_P (PluckEcho, ArrivesAnEighthNoteAfterTheDrySound)
{
    const auto bpm = GetParam();
    const auto play = [bpm] (float space)
    {
        auto rig = std::make_unique<Rig>();
        rig->settings.arpOn = true;
        rig->settings.space = space;
        rig->settings.bpm = bpm;
        rig->settings.ampDecay = 0.05f;
        rig->settings.character = 1.0f;
        rig->settings.cutoff = 6000.0f;

        // A dense cluster sounds like a burst of noise, so only the echo's delay
        // lines it up with the dry signal; the reverb's many taps do not.
        for (int note = 70; note < 82; ++note)
        {
            rig->noteOn (0.0, note);
            rig->noteOff (0.04, note);
        }

        rig->renderFor (0.8);
        return rig;
    };

    const auto dry = play (0.0f);
    const auto wet = play (0.5f);

    // The voices start from the same phases in both runs, so the difference is the
    // effects alone; its strongest resemblance to the dry burst marks the echo,
    // in each channel.
    const auto echoLag = [&dry, &wet] (const std::vector<float> Rig::*channel)
    {
        const auto& dryChannel = (*dry).*channel;
        const auto& wetChannel = (*wet).*channel;
        std::vector<float> effects (wetChannel.size());

        for (size_t i = 0; i < effects.size(); ++i)
            effects[i] = wetChannel[i] - dryChannel[i];

        const std::vector<float> burst (dryChannel.begin(), dryChannel.begin() + dry->index (0.12));
        const auto correlation = crossCorrelation (effects, burst);
        const auto searchFrom = correlation.begin() + dry->index (0.05);
        const auto bestLag = std::distance (correlation.begin(), std::max_element (searchFrom, correlation.begin() + dry->index (0.6)));
        return static_cast<double> (bestLag) / dry->sampleRate;
    };

    const auto eighth = 30.0 / bpm;
    EXPECT_NEAR (echoLag (&Rig::left), eighth, 0.002) << "left, at " << bpm << " bpm";
    EXPECT_NEAR (echoLag (&Rig::right), eighth, 0.002) << "right, at " << bpm << " bpm";
}

INSTANTIATE_TEST_SUITE_P (Tempi, PluckEcho, testing::Values (120.0, 90.0, 300.0));

//==============================================================================
namespace
{
// The ratio of a fading render to an unfaded one, sample by sample, where the
// reference is loud enough for the ratio to mean something.
std::vector<std::pair<int, double>> gainCurve (const std::vector<float>& faded, int fadedStart,
                                               const std::vector<float>& reference, int referenceStart, int length)
{
    std::vector<std::pair<int, double>> curve;

    for (int i = 0; i < length; ++i)
    {
        const auto r = static_cast<double> (reference[static_cast<size_t> (referenceStart + i)]);

        if (std::abs (r) > 1.0e-3)
            curve.emplace_back (i, static_cast<double> (faded[static_cast<size_t> (fadedStart + i)]) / r);
    }

    return curve;
}

// The equal-power ramp over 50 ms rises at most π/2 per ramp length.
double largestStepPerSample (const std::vector<std::pair<int, double>>& curve)
{
    double largest = 0.0;

    for (size_t i = 1; i < curve.size(); ++i)
        largest = std::max (largest, std::abs (curve[i].second - curve[i - 1].second) / (curve[i].first - curve[i - 1].first));

    return largest;
}

double gainAt (const std::vector<std::pair<int, double>>& curve, int sample)
{
    for (const auto& [i, gain] : curve)
        if (i >= sample)
            return gain;

    return std::numeric_limits<double>::quiet_NaN();
}
} // namespace

class PluckFade : public testing::TestWithParam<int>
{
};

TEST_P (PluckFade, SwitchingOnRampsUpOverFiftyMilliseconds)
{
    // A big block on a synth prepared for smaller ones must ramp just the same.
    const auto renderBlock = GetParam();
    const auto rampSamples = 2400;

    Rig fading (48000.0, 480, renderBlock);
    fading.settings.space = 0.5f;
    fading.noteOn (0.0, 69);
    fading.noteOn (0.0, 73);
    fading.renderFor (0.2);

    // The reference is already fully on when the same chord starts.
    Rig steady;
    steady.settings.space = 0.5f;
    steady.renderFor (0.1);
    steady.noteOn (0.1, 69);
    steady.noteOn (0.1, 73);
    steady.renderFor (0.2);

    const auto curve = gainCurve (fading.left, 0, steady.left, steady.index (0.1), fading.index (0.2));
    ASSERT_GT (curve.size(), 1000u);

    EXPECT_LT (gainAt (curve, 0), 0.01);
    EXPECT_NEAR (gainAt (curve, rampSamples / 2), 0.5, 0.05);
    EXPECT_LT (gainAt (curve, rampSamples - 200), 0.999);
    EXPECT_NEAR (gainAt (curve, rampSamples), 1.0, 1.0e-4);
    EXPECT_NEAR (gainAt (curve, 2 * rampSamples), 1.0, 1.0e-4);
    EXPECT_LE (largestStepPerSample (curve), juce::MathConstants<double>::halfPi / rampSamples * 1.01);
}

TEST_P (PluckFade, SwitchingOffRampsDownThenResetsEverything)
{
    const auto renderBlock = GetParam();
    const auto rampSamples = 2400;

    const auto start = [renderBlock]
    {
        auto rig = std::make_unique<Rig> (48000.0, 480, renderBlock);
        rig->settings.space = 0.6f;
        rig->noteOn (0.0, 69);
        rig->noteOn (0.0, 73);
        rig->renderFor (0.5);
        return rig;
    };

    const auto fading = start();
    const auto steady = start();
    fading->settings.enabled = false;
    fading->renderFor (0.2);
    steady->renderFor (0.2);

    const auto from = fading->index (0.5);
    const auto curve = gainCurve (fading->left, from, steady->left, from, fading->index (0.2));
    ASSERT_GT (curve.size(), 1000u);

    EXPECT_GT (gainAt (curve, 0), 0.99);
    EXPECT_NEAR (gainAt (curve, rampSamples / 2), 0.5, 0.05);
    EXPECT_GT (gainAt (curve, rampSamples - 200), 0.001);
    EXPECT_LE (largestStepPerSample (curve), juce::MathConstants<double>::halfPi / rampSamples * 1.01);
    EXPECT_TRUE (silentFrom (*fading, 0.5 + (rampSamples + 1) / 48000.0));
    EXPECT_FALSE (fading->synth.isAudible());

    // Voices, echo and reverb were cleared: switching on again brings back nothing
    // until a new note plays, although the steady synth still rings.
    fading->settings.enabled = true;
    fading->renderFor (0.3);
    steady->renderFor (0.3);
    EXPECT_TRUE (silentFrom (*fading, 0.7));
    EXPECT_GT (peakAbs (*steady, 0.7, 1.0), 0.01f);
}

INSTANTIATE_TEST_SUITE_P (BlockSizes, PluckFade, testing::Values (480, 4096));

TEST (PluckFade, AFadedOutSynthLeavesTheBufferAndItsStateUntouched)
{
    Rig rig;
    rig.settings.enabled = false;
    rig.noteOn (0.0, 69);
    rig.renderFor (0.1);
    EXPECT_TRUE (silentFrom (rig, 0.0));

    // The note-on went by while the synth was off, so switching on sounds nothing.
    rig.settings.enabled = true;
    rig.renderFor (0.1);
    EXPECT_TRUE (silentFrom (rig, 0.0));
}

//==============================================================================
namespace
{
std::unique_ptr<Rig> pluckAfterController (int number, int value)
{
    auto rig = std::make_unique<Rig>();
    rig->settings = Settings {};
    rig->settings.enabled = true;
    rig->settings.space = 0.0f;

    if (number >= 0)
        rig->controller (0.0, number, value);

    rig->noteOn (0.0, 69);
    rig->noteOff (0.2, 69);
    rig->renderFor (0.5);
    return rig;
}
} // namespace

TEST (PluckControllers, ControllerSeventyFourSweepsTheCutoff)
{
    // Measured once the filter envelope has settled on its sustain.
    const auto highEnergy = [] (int number, int value)
    {
        return spectrumOf (*pluckAfterController (number, value), 0.12, 0.2, 13).powerFractionAbove (2000.0);
    };
    const auto neutral = highEnergy (-1, 0);

    EXPECT_LT (highEnergy (74, 0) * 4.0, neutral);
    EXPECT_GT (highEnergy (74, 127), neutral * 4.0);
}

TEST (PluckControllers, ControllerSeventyFiveStretchesTheDecay)
{
    const auto tail = [] (int value) { return peakAbs (*pluckAfterController (75, value), 0.1, 0.15); };
    const auto neutral = peakAbs (*pluckAfterController (-1, 0), 0.1, 0.15);

    EXPECT_LT (tail (0), neutral * 0.1f);
    EXPECT_GT (tail (127), neutral * 1.8f);
}

TEST (PluckControllers, OnlyTheFourSynthControllersChangeTheSound)
{
    const auto neutral = pluckAfterController (-1, 0);

    for (const auto number : { 70, 71, 74, 75, 1, 7, 20, 73, 76 })
    {
        const bool drivesSynth = number == 70 || number == 71 || number == 74 || number == 75;

        for (const auto value : { 0, 127 })
        {
            const auto changed = pluckAfterController (number, value)->left != neutral->left;
            EXPECT_EQ (changed, drivesSynth) << "controller " << number << " value " << value;
        }
    }
}

TEST (PluckControllers, ResettingModulationRestoresTheNeutralSound)
{
    Rig modulated;
    modulated.controller (0.0, 74, 0);
    modulated.controller (0.0, 70, 127);
    modulated.renderFor (0.1);
    modulated.synth.resetModulation();
    modulated.noteOn (0.1, 69);
    modulated.renderFor (0.3);

    Rig neutral;
    neutral.renderFor (0.1);
    neutral.noteOn (0.1, 69);
    neutral.renderFor (0.3);

    EXPECT_GT (peakAbs (neutral, 0.1, 0.4), 0.01f);
    EXPECT_EQ (modulated.left, neutral.left);
}

TEST (PluckControllers, ModulationCanBeResetFromAnotherThreadWhileRendering)
{
    // The lane-destination listener may run on the message thread.
    AuditionSynth synth;
    synth.prepare (48000.0, 256);
    Settings settings;
    settings.enabled = true;

    std::atomic<bool> done { false };
    std::thread resetter ([&]
    {
        while (! done.load())
            synth.resetModulation();
    });

    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, 10), 0);
    midi.addEvent (juce::MidiMessage::noteOn (1, 69, 1.0f), 0);
    bool finite = true;

    for (int block = 0; block < 200; ++block)
    {
        buffer.clear();
        synth.render (buffer, midi, settings);
        finite = finite && std::isfinite (buffer.getMagnitude (0, 256));
    }

    done = true;
    resetter.join();
    EXPECT_TRUE (finite);
}

//==============================================================================
TEST (PluckSustain, WithTheArpOffAHeldChordSustainsAtSevenTenthsThenRingsOut)
{
    // The sub of the chord's lowest note is a pure sine, so its amplitude follows
    // the amp envelope exactly.
    const std::vector<int> chord { 69, 73, 76 };
    const auto sub = midiHz (69) * 0.5;

    const auto play = [&chord] (bool arpOn, float decay)
    {
        auto rig = std::make_unique<Rig>();
        rig->settings.arpOn = arpOn;
        rig->settings.ampDecay = decay;

        for (const auto note : chord)
        {
            rig->noteOn (0.0, note);
            rig->noteOff (1.0, note);
        }

        rig->renderFor (1.5);
        return rig;
    };

    // With a slow decay the first 200 ms show the peak level.
    const auto peak = toneAmplitude (*play (false, 2.0f), 0.005, 0.205, sub);
    const auto held = play (false, 0.05f);
    const auto early = toneAmplitude (*held, 0.3, 0.5, sub);
    const auto late = toneAmplitude (*held, 0.8, 1.0, sub);

    EXPECT_NEAR (early / peak, 0.7 / 0.985, 0.03);
    EXPECT_NEAR (late / early, 1.0, 0.01);

    // The 200 ms release is under way half-way through and over soon after.
    const auto ringing = toneAmplitude (*held, 1.05, 1.15, sub);
    EXPECT_GT (ringing, 0.3 * early);
    EXPECT_LT (ringing, 0.7 * early);
    EXPECT_TRUE (silentFrom (*held, 1.0 + 0.2 + 0.005));

    // With the arp on the same chord plucks and dies away while still held.
    EXPECT_LT (toneAmplitude (*play (true, 0.05f), 0.3, 0.5, sub), 0.001 * early);
}

//==============================================================================
namespace
{
struct Extreme
{
    const char* name;
    Settings settings;
    int controllerValue;
};
} // namespace

class PluckExtremes : public testing::TestWithParam<double>
{
};

TEST_P (PluckExtremes, EveryCornerStaysFiniteAndBounded)
{
    const auto make = [] (float cutoff, float character, float env, float decay, float space, double bpm)
    {
        Settings s;
        s.enabled = true;
        s.cutoff = cutoff;
        s.character = character;
        s.envAmount = env;
        s.ampDecay = decay;
        s.space = space;
        s.bpm = bpm;
        return s;
    };

    const auto inf = std::numeric_limits<float>::infinity();
    const auto nan = std::numeric_limits<float>::quiet_NaN();

    const Extreme extremes[] = {
        { "lowest", make (80.0f, 0.0f, 0.0f, 0.05f, 0.0f, 20.0), 0 },
        { "highest", make (18000.0f, 1.0f, 1.0f, 2.0f, 1.0f, 300.0), 127 },
        { "bright with the longest echo", make (18000.0f, 1.0f, 1.0f, 2.0f, 1.0f, 20.0), 127 },
        { "dark and short", make (80.0f, 0.0f, 1.0f, 0.05f, 1.0f, 300.0), 0 },
        { "out of range", make (nan, inf, -inf, nan, inf, std::numeric_limits<double>::quiet_NaN()), 127 },
    };

    for (const auto& extreme : extremes)
    {
        Rig rig (GetParam(), 512, 512);
        rig.settings = extreme.settings;

        for (const auto number : { 70, 71, 74, 75 })
            rig.controller (0.0, number, extreme.controllerValue);

        // Twenty notes on sixteen voices, high and low, so voices get stolen too.
        for (int i = 0; i < 20; ++i)
        {
            rig.noteOn (0.001 * i, i % 2 == 0 ? 24 + i : 127 - i);
            rig.noteOff (0.25, i % 2 == 0 ? 24 + i : 127 - i);
        }

        rig.renderFor (0.5);

        float peak = 0.0f;
        bool finite = true;

        for (size_t i = 0; i < rig.left.size(); ++i)
        {
            finite = finite && std::isfinite (rig.left[i]) && std::isfinite (rig.right[i]);
            peak = std::max ({ peak, std::abs (rig.left[i]), std::abs (rig.right[i]) });
        }

        EXPECT_TRUE (finite) << extreme.name << " at " << GetParam();
        EXPECT_LT (peak, 8.0f) << extreme.name << " at " << GetParam();
        EXPECT_GT (peak, 0.001f) << extreme.name << " at " << GetParam();
    }
}

INSTANTIATE_TEST_SUITE_P (SampleRates, PluckExtremes, testing::Values (44100.0, 48000.0, 96000.0, 192000.0));
