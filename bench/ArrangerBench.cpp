#include "editor/EditorServices.h"
#include "editor/ParameterWatcher.h"
#include "editor/arranger/ArrangerTab.h"
#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// The window's services over a bare processor; messages go nowhere.
class QuietServices final : public EditorServices, private PlaybackView
{
public:
    explicit QuietServices (EditorContext& processorContext)
        : editorContext { processorContext.parameters, processorContext.song, processorContext.presets,
                          processorContext.history, processorContext.patterns, *this,
                          processorContext.requests, nullptr },
          watcher (processorContext.parameters)
    {
    }

    EditorContext& context() noexcept override { return editorContext; }
    ParameterWatcher& parameterWatcher() noexcept override { return watcher; }
    void postMessage (const juce::String&, const juce::String&) override {}
    InlineDialog& showInlineDialog (const juce::String&, const juce::String&) override { std::abort(); }
    void undo() override {}
    void redo() override {}

private:
    int getPlayheadStep() const noexcept override { return 37; }
    bool isTransportPlaying() const noexcept override { return true; }
    double getTransportTempo() const noexcept override { return 120.0; }
    PitchList getDisplayChord() const noexcept override { return {}; }
    HeldNotesSnapshot getHeldNotes() const noexcept override { return {}; }

    EditorContext editorContext;
    ParameterWatcher watcher;
};

struct ArrangerSetup
{
    ArrangerSetup()
    {
        processor.getEditorContext().song.setPlainValue (ParamIds::arpLength, 15.0f);
        processor.getEditorContext().song.setPlainValue (ParamIds::root, 1.0f);
        tab = std::make_unique<ArrangerTab> (services);
        tab->setBounds (0, 0, 1100, 700);
    }

    // 16 bars of 16 pitches on every 16th step, each held past the next
    // step, so page and loop ends cut and wrap notes: 4096 notes.
    void publishWorstCasePattern()
    {
        auto& preview = processor.getEditorContext().patterns.fixedRoot.beginWrite();
        preview.clear();
        preview.length = 256;

        for (int step = 0; step < 256; ++step)
        {
            for (int voice = 0; voice < 16; ++voice)
            {
                PreviewNote note;
                note.start = step + 0.25 * (voice % 4);
                note.length = note.displayLength = 1.5;
                note.pitch = 36 + voice * 5;
                note.tag = voice == 0 ? 0 : voice == 1 ? 1
                                                       : -1;
                note.step = step;
                preview.notes.push_back (note);
            }
        }

        processor.getEditorContext().patterns.fixedRoot.publish();
    }

    void fillMarkers()
    {
        processor.getEditorContext().song.editMarkers ([] (Markers& markers) {
            for (int slot = 0; slot < markerSlotCount; ++slot)
            {
                auto& marker = markers[(size_t) slot];
                marker.used = true;
                marker.stepPos = slot * 16;
                marker.actions = { MarkerAction {} };

                for (int i = 1; i < maxMarkerActions; ++i)
                    marker.actions.push_back ({ i % 2 == 0 ? ActionKind::param : ActionKind::transpose, 0, false, i, 1, 2, 0 });
            }
        });
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    QuietServices services { processor.getEditorContext() };
    std::unique_ptr<ArrangerTab> tab;
};

void rollRepaint (benchmark::State& state)
{
    ArrangerSetup setup;
    setup.publishWorstCasePattern();
    setup.fillMarkers();

    setup.processor.getEditorContext().song.setPlainValue (ParamIds::arpArrangerEnabled, state.range (1) != 0 ? 1.0f : 0.0f);
    auto& roll = setup.tab->getRollView();
    roll.getPageBox().setSelectedId (2, juce::sendNotificationSync);

    const auto scale = (float) state.range (0) / 100.0f;
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) roll.getWidth() * scale),
                       juce::roundToInt ((float) roll.getHeight() * scale), true, juce::SoftwareImageType());

    for (auto _ : state)
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));
        roll.paintEntireComponent (g, false);
    }
}

void markerEditorRebuild (benchmark::State& state)
{
    ArrangerSetup setup;
    setup.fillMarkers();

    for (auto _ : state)
        setup.tab->getMarkerEditor().rebuild();
}
} // namespace

// Scale in percent; arranger on (1) or off (0, drawn dimmed).
BENCHMARK (rollRepaint)->ArgsProduct ({ { 100, 200 }, { 1, 0 } })->Unit (benchmark::kMillisecond);
BENCHMARK (markerEditorRebuild)->Unit (benchmark::kMillisecond);
