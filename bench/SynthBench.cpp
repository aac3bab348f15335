#include "synth/AuditionSynth.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double blockSeconds = blockSize / sampleRate;

juce::MidiBuffer chordOn()
{
    juce::MidiBuffer midi;

    for (int i = 0; i < AuditionSynth::numVoices; ++i)
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + i * 3, 0.8f), 0);

    return midi;
}

// Times the loop itself so the cost per block can also be given as a plain
// fraction of the block's real-time length.
class BudgetClock
{
public:
    explicit BudgetClock (benchmark::State& s) : state (s) {}

    ~BudgetClock()
    {
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const auto blocks = static_cast<double> (std::max<benchmark::IterationCount> (state.iterations(), 1));
        state.counters["realtime_fraction"] = elapsed.count() / (blocks * blockSeconds);
    }

private:
    benchmark::State& state;
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

AuditionSynth::Settings spaciousSettings()
{
    AuditionSynth::Settings settings;
    settings.enabled = true;
    settings.space = 0.6f;
    settings.arpOn = false;
    settings.bpm = 120.0;
    return settings;
}

// Sixteen voices held with echo and reverb on. With range(0) = 1 every voice is
// struck again every eight blocks, so envelopes and filter cutoffs keep moving,
// the costliest case; with 0 the chord is held and the filters settle.
void sixteenVoicesWithEffects (benchmark::State& state)
{
    const bool restrike = state.range (0) != 0;
    AuditionSynth synth;
    synth.prepare (sampleRate, blockSize);
    const auto settings = spaciousSettings();

    juce::AudioBuffer<float> buffer (2, blockSize);
    const juce::MidiBuffer none;
    const auto strike = chordOn();

    // Past the fade-in, so every block is at full level.
    for (int i = 0; i < 20; ++i)
    {
        buffer.clear();
        synth.render (buffer, i == 0 ? strike : none, settings);
    }

    int block = 0;
    const BudgetClock clock (state);

    for (auto _ : state)
    {
        buffer.clear();
        synth.render (buffer, restrike && (block++ % 8) == 0 ? strike : none, settings);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockSize - 1]);
    }
}

BENCHMARK (sixteenVoicesWithEffects)->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

// A synth that is switched off and has faded out only checks that it is off.
void fadedOut (benchmark::State& state)
{
    AuditionSynth synth;
    synth.prepare (sampleRate, blockSize);
    auto settings = spaciousSettings();
    settings.enabled = false;

    juce::AudioBuffer<float> buffer (2, blockSize);
    const auto strike = chordOn();
    buffer.clear();
    const BudgetClock clock (state);

    for (auto _ : state)
    {
        synth.render (buffer, strike, settings);
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }
}

BENCHMARK (fadedOut)->Unit (benchmark::kNanosecond);
} // namespace
