#include "editor/PondwalkerAudioProcessorEditor.h"
#include "editor/arp/ArpTab.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// A processor and its editor, made and torn down inside each benchmark (so
// JUCE's shutdown runs before the program ends); the benchmark thread is the
// message thread.
struct ArpTabBench
{
    juce::ScopedJuceInitialiser_GUI gui;
    PondwalkerAudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor { processor.createEditor() };

    // A C major chord held, so the render has notes to build.
    void holdChord()
    {
        processor.setRateAndBufferSizeDetails (48000.0, 480);
        processor.prepareToPlay (48000.0, 480);
        juce::AudioBuffer<float> audio (2, 480);
        juce::MidiBuffer midi;

        for (auto note : { 60, 64, 67 })
            midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

        processor.processBlock (audio, midi);
    }

    ArpTab& tab()
    {
        auto& window = dynamic_cast<PondwalkerAudioProcessorEditor&> (*editor);
        return dynamic_cast<ArpTab&> (*window.getMainView().getTabs().getTabContentComponent (0));
    }
};

juce::Image imageFor (const juce::Component& component, float scale)
{
    return { juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
             juce::roundToInt ((float) component.getHeight() * scale), true, juce::SoftwareImageType() };
}

void paintInto (juce::Image& image, juce::Component& component, float scale, juce::Rectangle<int> area)
{
    juce::Graphics g (image);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.reduceClipRegion (area);
    component.paintEntireComponent (g, true);
}

// The whole tab, as on the first paint or a theme switch.
void ArpTabFullRepaint (benchmark::State& state)
{
    ArpTabBench bench;
    auto& tab = bench.tab();
    const auto scale = (float) state.range (0) / 100.0f;
    auto image = imageFor (tab, scale);

    for (auto _ : state)
        paintInto (image, tab, scale, tab.getLocalBounds());
}

// A cell click up to the repainted cell: the click rules, the model write,
// the grid refresh, the feedback message and painting the cell's area.
void ArpTabCellClickToRepaint (benchmark::State& state)
{
    ArpTabBench bench;
    auto& tab = bench.tab();
    auto& cell = tab.getCell (GridRow::step, 5);
    auto image = imageFor (tab, 1.0f);

    for (auto _ : state)
    {
        cell.onCellClick (cell);
        paintInto (image, tab, 1.0f, cell.getBounds());
    }
}

// What the renderer adds to a click, measured on its own.
void ArpTabCellClickRender (benchmark::State& state)
{
    ArpTabBench bench;
    bench.holdChord();
    auto& cell = bench.tab().getCell (GridRow::step, 5);

    for (auto _ : state)
    {
        cell.onCellClick (cell);
        bench.processor.refreshPreview();
    }
}
} // namespace

BENCHMARK (ArpTabFullRepaint)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (ArpTabCellClickToRepaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (ArpTabCellClickRender)->Unit (benchmark::kMicrosecond);
