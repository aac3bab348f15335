#include "editor/presets/PresetPanel.h"
#include "editor/theme/ThemePalette.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// One GUI set-up for the whole run, never torn down: JUCE's desktop
// singletons cannot be created again once deleted.
void initialiseGuiOnce()
{
    static auto* juceInit = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juceInit);
}

// Opening the preset panel reads the factory document and the user file
// again, so presets saved by another instance show; this is what a click on
// the preset box costs before the panel paints.
void presetPanelOpen (benchmark::State& state)
{
    initialiseGuiOnce();
    PondwalkerAudioProcessor processor;

    for (auto _ : state)
    {
        processor.getEditorContext().presets.reload();
        PresetPanel panel (processor.getEditorContext().presets.entries(), processor.getEditorContext().presets.factoryCount(), 0, false);
        panel.setBounds (0, 0, 804, 750);
        panel.setAnchor ({ 548, 15, 157, 26 }, 702);
        benchmark::DoNotOptimize (panel.getLayout());
    }
}

// One full paint of the open panel at 100 %, software renderer.
void presetPanelPaint (benchmark::State& state)
{
    initialiseGuiOnce();
    PondwalkerAudioProcessor processor;
    PresetPanel panel (processor.getEditorContext().presets.entries(), processor.getEditorContext().presets.factoryCount(), 0, false);
    panel.setBounds (0, 0, 804, 750);
    panel.setAnchor ({ 548, 15, 157, 26 }, 702);
    juce::Image image (juce::Image::ARGB, 804, 750, true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        panel.paintEntireComponent (g, true);
    }
}
} // namespace

BENCHMARK (presetPanelOpen)->Unit (benchmark::kMillisecond);
BENCHMARK (presetPanelPaint)->Unit (benchmark::kMicrosecond);
