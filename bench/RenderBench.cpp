#include "engine/PatternRenderer.h"
#include "engine/RenderInput.h"

#include <benchmark/benchmark.h>

namespace
{
// The parameter defaults with a C major triad held.
RenderInput defaultPatch()
{
    RenderInput input;
    input.notes = { 60, 64, 67 };
    input.velocities.fill (100);
    return input;
}

Scene heavyScene()
{
    Scene scene;
    scene.rate = 0;      // "1/32"
    scene.chordType = 9; // "11th"
    scene.bass = 2;      // "Two bass"
    scene.chordRowType = 6; // "Open + Bass"
    scene.octaves = 6;

    for (int column = 0; column < gridColumns; ++column)
    {
        for (int row = 0; row < 3; ++row)
            scene.cells[(size_t) row][(size_t) column] = 1 + (column + 3 * row) % 13;

        scene.cells[GridRow::chord][(size_t) column] = 1;
        scene.cells[GridRow::step][(size_t) column] = 1;
        scene.cells[GridRow::root][(size_t) column] = 1;
    }

    for (auto& row : scene.ties)
        row.fill (1);

    for (auto& lane : scene.ccLanes)
        for (int column = 0; column < gridColumns; ++column)
            lane[(size_t) column] = 8 * column;

    return scene;
}

// Arranger on over 16 bars, every row lit in every column at "1/32", ties
// on, eleven markers of six actions, 32 held notes.
RenderInput worstCase()
{
    RenderInput input;
    input.arrangerEnabled = true;
    input.songWide.lengthBars = 16;
    input.songWide.tiesEnabled = true;
    input.laneTargets = { -1, 74 };

    const auto scene = heavyScene();
    input.scenes.fill (scene);
    input.liveSettings = makePatternSettings (scene, input.songWide);
    input.liveLanes = scene.ccLanes;

    for (int n = 0; n < 32; ++n)
    {
        input.notes.add (36 + 2 * n);
        input.velocities[(size_t) n] = 60 + n;
    }

    for (int slot = 0; slot < markerSlotCount; ++slot)
    {
        auto& marker = input.markers[(size_t) slot];
        marker.used = true;
        marker.stepPos = slot * 23;
        marker.actions.clear();

        MarkerAction scenePick;
        scenePick.sceneTarget = slot % 16;
        scenePick.sceneContinue = slot % 2 == 1;
        scenePick.transposeAmount = slot % 7;
        marker.actions.push_back (scenePick);

        const int params[][2] = { { 0, slot % 2 }, { 8, 5 }, { 10, 2 * slot }, { 11, 1 + slot } };

        for (const auto& p : params)
        {
            MarkerAction a;
            a.action = 1;
            a.paramKind = p[0];
            a.paramValue = p[1];
            marker.actions.push_back (a);
        }

        MarkerAction shift;
        shift.action = 2;
        shift.transposeAmount = slot % 3 - 1;
        shift.transposeUnit = 1;
        marker.actions.push_back (shift);
    }

    return input;
}

void renderLoop (benchmark::State& state, const RenderInput& input)
{
    PatternPreview pattern;

    for (auto _ : state)
    {
        renderPreview (pattern, input);
        benchmark::DoNotOptimize (pattern.notes.data());
    }

    state.counters["notes"] = (double) pattern.notes.size();
    state.counters["length"] = (double) pattern.length;
}

void renderDefaultPatch (benchmark::State& state)
{
    renderLoop (state, defaultPatch());
}

void renderWorstCase (benchmark::State& state)
{
    renderLoop (state, worstCase());
}
} // namespace

BENCHMARK (renderDefaultPatch)->Unit (benchmark::kMicrosecond);
BENCHMARK (renderWorstCase)->Unit (benchmark::kMicrosecond);
