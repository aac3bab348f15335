#include "editor/PondwalkerAudioProcessorEditor.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <benchmark/benchmark.h>

// The window rendered with the software renderer into an image: no display
// is needed, and what is measured is the window's own drawing.
namespace
{
struct EditorBenchContext
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
};

EditorBenchContext& benchContext()
{
    static EditorBenchContext context;
    return context;
}

std::unique_ptr<PondwalkerAudioProcessorEditor> makeEditor()
{
    auto& processor = benchContext().processor;
    return std::unique_ptr<PondwalkerAudioProcessorEditor> (
        dynamic_cast<PondwalkerAudioProcessorEditor*> (processor.createEditorIfNeeded()));
}

void closeEditor (std::unique_ptr<PondwalkerAudioProcessorEditor>& editor)
{
    benchContext().processor.editorBeingDeleted (editor.get());
    editor.reset();
}

void paintInto (juce::Image& image, juce::Component& window)
{
    juce::Graphics g (image);
    window.paintEntireComponent (g, true);
}

void editorConstructionAndFirstPaint (benchmark::State& state)
{
    for (auto _ : state)
    {
        auto editor = makeEditor();
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        paintInto (image, *editor);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));

        state.PauseTiming();
        closeEditor (editor);
        state.ResumeTiming();
    }
}

// Argument: the window's scale in percent.
void editorFullRepaint (benchmark::State& state)
{
    auto editor = makeEditor();
    const auto scale = (double) state.range (0) / 100.0;
    editor->setSize (juce::roundToInt (828 * scale), juce::roundToInt (editor->getBaseHeight() * scale));
    juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);

    for (auto _ : state)
    {
        paintInto (image, *editor);
        benchmark::DoNotOptimize (image.getPixelAt (10, 10));
    }

    closeEditor (editor);
}

// One pass of the main view's timer with nothing changed.
void mainViewIdleTick (benchmark::State& state)
{
    auto editor = makeEditor();
    auto& view = editor->getMainView();
    view.tick();

    for (auto _ : state)
        view.tick();

    closeEditor (editor);
}
} // namespace

BENCHMARK (editorConstructionAndFirstPaint)->Unit (benchmark::kMillisecond);
BENCHMARK (editorFullRepaint)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (mainViewIdleTick)->Unit (benchmark::kMicrosecond);
