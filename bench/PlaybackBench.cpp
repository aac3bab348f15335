#include "model/SongModel.h"
#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>

using namespace ParamIds;

namespace
{
constexpr double sampleRate = 48000.0;

struct RunningPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeInSamples (timeInSamples);
        return info;
    }

    juce::int64 timeInSamples = 0;
};

enum class Patch
{
    defaults,
    worstCase
};

void set (PondwalkerAudioProcessor& processor, const char* id, float plainValue)
{
    if (auto* parameter = processor.getEditorContext().parameters.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

// Arranger over 16 bars with a marker in every bar, 1/32 steps, every grid
// row lit with ties, an 11th chord with two bass notes and both lanes busy.
void makeWorstCase (PondwalkerAudioProcessor& processor)
{
    set (processor, arpArrangerEnabled, 1.0f);
    set (processor, arpLength, 15.0f);
    set (processor, arpRate, 0.0f);
    set (processor, arpTies, 1.0f);
    set (processor, arpChordType, 9.0f);
    set (processor, arpAddBass, 2.0f);
    set (processor, arpOctaves, 6.0f);
    set (processor, arpGate, 1.0f);
    set (processor, arpCcLaneNumber, 74.0f);
    set (processor, arpCcLane2Number, -1.0f);

    auto& song = processor.getEditorContext().song;
    const int degrees[] = { 1, 3, 5 };

    song.editLive ([&degrees] (LiveLayer& live) {
        for (int row = 0; row < gridRows; ++row)
        {
            for (int column = 0; column < gridColumns; ++column)
            {
                live.cells[(size_t) row][(size_t) column] = row < 3 ? degrees[row] : 1;
                live.ties[(size_t) row][(size_t) column] = 1;
            }
        }

        for (auto& lane : live.lanes)
            for (int column = 0; column < gridColumns; ++column)
                lane[(size_t) column] = 20 + 6 * column;
    });

    song.editMarkers ([] (Markers& markers) {
        for (int slot = 1; slot < markerSlotCount; ++slot)
        {
            auto& marker = markers[(size_t) slot];
            marker.used = true;
            marker.stepPos = 16 * slot;
            MarkerAction degree;
            degree.action = ActionKind::degree;
            degree.transposeAmount = slot % 4;
            marker.actions = { degree };
        }
    });
}

// A processor on the patch at its parameter defaults, prepared for blocks
// of numSamples, with a play head that runs.
struct BenchRig
{
    BenchRig (Patch patch, int numSamples)
        : audio (2, numSamples)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (parameter->getDefaultValue());

        if (patch == Patch::worstCase)
            makeWorstCase (processor);

        processor.setPlayHead (&playHead);
        processor.setRateAndBufferSizeDetails (sampleRate, numSamples);
        processor.prepareToPlay (sampleRate, numSamples);
        midi.ensureSize (1 << 16);
    }

    ~BenchRig() { processor.setPlayHead (nullptr); }

    const juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    RunningPlayHead playHead;
    juce::AudioBuffer<float> audio;
    juce::MidiBuffer midi;
};

std::vector<int> heldChord (Patch patch)
{
    return patch == Patch::worstCase ? std::vector<int> { 48, 52, 55, 59, 60, 62, 64, 65, 67, 69, 71, 72 }
                                     : std::vector<int> { 60, 64, 67 };
}

// Time per block against the block's duration, in percent: 100 would leave
// no time for anything else.
void reportBudget (benchmark::State& state, std::chrono::duration<double> elapsed, int numSamples)
{
    const auto budgetSeconds = (double) numSamples / sampleRate;
    state.counters["budget_us"] = budgetSeconds * 1.0e6;
    state.counters["rt_percent"] = 100.0 * elapsed.count() / ((double) state.iterations() * budgetSeconds);
}

void processBlocks (benchmark::State& state, Patch patch)
{
    const auto numSamples = (int) state.range (0);

    BenchRig rig (patch, numSamples);
    auto& processor = rig.processor;
    auto& playHead = rig.playHead;
    auto& audio = rig.audio;
    auto& midi = rig.midi;

    for (auto key : heldChord (patch))
        midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);

    processor.processBlock (audio, midi);
    processor.refreshPreview();

    const auto* pattern = processor.getEditorContext().patterns.acquireForView (true);
    const auto patternNotes = pattern != nullptr ? (double) pattern->notes.size() : 0.0;
    double eventsSent = 0.0;
    const auto started = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        midi.clear();
        processor.processBlock (audio, midi);
        playHead.timeInSamples += numSamples;
        eventsSent += midi.getNumEvents();
        benchmark::DoNotOptimize (eventsSent);
    }

    reportBudget (state, std::chrono::steady_clock::now() - started, numSamples);
    state.counters["pattern_notes"] = patternNotes;
    state.counters["events_per_block"] = benchmark::Counter (eventsSent, benchmark::Counter::kAvgIterations);
}

// Every block changes the chord (the keys of one chord up, the next one's
// down), so every block renders the new chord's pattern itself before
// playing it: the cost of a block with a chord change.
void chordChangeBlocks (benchmark::State& state, Patch patch)
{
    const auto numSamples = (int) state.range (0);

    BenchRig rig (patch, numSamples);
    auto& processor = rig.processor;
    auto& playHead = rig.playHead;
    auto& audio = rig.audio;
    auto& midi = rig.midi;

    const auto chord = heldChord (patch);
    auto shift = 0;
    const auto started = std::chrono::steady_clock::now();

    for (auto _ : state)
    {
        midi.clear();

        for (auto key : chord)
            midi.addEvent (juce::MidiMessage::noteOff (1, key + shift), 0);

        shift = shift == 0 ? 2 : 0;

        for (auto key : chord)
            midi.addEvent (juce::MidiMessage::noteOn (1, key + shift, (juce::uint8) 100), numSamples / 2);

        processor.processBlock (audio, midi);
        playHead.timeInSamples += numSamples;
        benchmark::DoNotOptimize (midi.getNumEvents());
    }

    reportBudget (state, std::chrono::steady_clock::now() - started, numSamples);
}
// A fixed number of blocks, held chord, 512 samples each: callgrind counts
// the instructions of this function alone (bench/count_block_instructions.sh),
// so its total over blocksCounted is the cost of one block.
constexpr int blocksCounted = 1000;
constexpr int countedBlockSize = 512;

[[gnu::noinline]] void playCountedBlocks (juce::AudioProcessor& processor, RunningPlayHead& playHead,
                                          juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi)
{
    for (int block = 0; block < blocksCounted; ++block)
    {
        midi.clear();
        processor.processBlock (audio, midi);
        playHead.timeInSamples += countedBlockSize;
    }
}

void countedBlocks (benchmark::State& state, Patch patch)
{
    BenchRig rig (patch, countedBlockSize);

    for (auto key : heldChord (patch))
        rig.midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);

    rig.processor.processBlock (rig.audio, rig.midi);
    rig.processor.refreshPreview();

    for (auto _ : state)
        playCountedBlocks (rig.processor, rig.playHead, rig.audio, rig.midi);

    state.counters["blocks"] = blocksCounted;
}

// The floor to compare with: a processor whose block only clears its
// buffers, called the same way.
struct EmptyProcessor final : juce::AudioProcessor
{
    const juce::String getName() const override { return "Empty"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
    {
        audio.clear();
        midi.clear();
    }
    using AudioProcessor::processBlock;
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}
};

void countedEmptyBlocks (benchmark::State& state)
{
    EmptyProcessor processor;
    RunningPlayHead playHead;
    juce::AudioBuffer<float> audio (2, countedBlockSize);
    juce::MidiBuffer midi;

    for (auto _ : state)
        playCountedBlocks (processor, playHead, audio, midi);

    state.counters["blocks"] = blocksCounted;
}
} // namespace

BENCHMARK_CAPTURE (countedBlocks, defaultPatch, Patch::defaults)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (countedBlocks, worstCase, Patch::worstCase)->Unit (benchmark::kMicrosecond);
BENCHMARK (countedEmptyBlocks)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (chordChangeBlocks, defaultPatch, Patch::defaults)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (chordChangeBlocks, worstCase, Patch::worstCase)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processBlocks, defaultPatch, Patch::defaults)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
BENCHMARK_CAPTURE (processBlocks, worstCase, Patch::worstCase)->Arg (64)->Arg (512)->Unit (benchmark::kMicrosecond);
