#include "history/HostMoveTracker.h"
#include "history/UndoHistory.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <benchmark/benchmark.h>

namespace
{
// A processor with a full arrangement (every marker slot used, six actions
// each), so snapshots carry their largest content.
struct HistoryBenchContext
{
    HistoryBenchContext()
    {
        processor.getEditorContext().song.editMarkers ([] (Markers& markers) {
            for (auto& marker : markers)
            {
                marker.used = true;
                marker.actions.assign (6, MarkerAction {});
            }
        });

        history.ensureBaseline();
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    PwkUndo::HostMoveTracker tracker { processor.getEditorContext().parameters };
    PwkUndo::UndoHistory history { processor.getEditorContext().song, &tracker };
};

void historyMakeSnapshot (benchmark::State& state)
{
    HistoryBenchContext context;

    for (auto _ : state)
        benchmark::DoNotOptimize (context.processor.getEditorContext().song.makeSnapshot());
}

// The editor timer's tick while nothing is pending: the baseline is refreshed.
void historyTickIdle (benchmark::State& state)
{
    HistoryBenchContext context;

    for (auto _ : state)
        context.history.tick (false);
}

// An announced edit that changed the patch: snapshot, masked diff and a
// pushed step (the stack is at its 100-step limit after the first 100).
void historyTickWithChangedPatch (benchmark::State& state)
{
    HistoryBenchContext context;
    auto& song = context.processor.getEditorContext().song;

    for (auto _ : state)
    {
        song.editLive ([] (LiveLayer& live) {
            auto& cell = live.cells[GridRow::chord][7];
            cell = 1 - cell;
        });
        context.history.announceEdit ("Chord cell", false);
        context.history.tick (false);
    }
}
} // namespace

BENCHMARK (historyMakeSnapshot);
BENCHMARK (historyTickIdle);
BENCHMARK (historyTickWithChangedPatch);
