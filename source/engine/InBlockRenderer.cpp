/*
 * Renders the playing pattern on the audio thread and reuses it while its inputs stay the same.
 * The constructor reserves the storage; render then compares a key of revisions, forced scene and
 * self-play flag with that of the last render, and only a difference leads to filling the input
 * and rendering anew.
 */
#include "engine/InBlockRenderer.h"

#include "engine/PatternRenderer.h"
#include "model/SongModel.h"

#include <limits>

InBlockRenderer::InBlockRenderer()
{
    pattern.notes.reserve (maxNotes);
    pattern.ccEvents.reserve (maxCcEvents);
    pattern.chordSpans.reserve (maxSpans);
    pattern.stepTimes.reserve (maxStepTimes);
    scratch.reserve (maxNotes, maxCcEvents, (size_t) maxRenderedLoopLength);

    // Copying the markers in reuses their action lists.
    for (auto& marker : input.markers)
        marker.actions.reserve ((size_t) maxMarkerActions);
}

const PatternPreview* InBlockRenderer::render (const SongModel& song, SongSnapshotExchange& snapshots,
                                               const HeldNotes& held, bool playsByItself, int parameterRevision,
                                               bool realtime)
{
    const auto& snapshot = snapshots.acquire();

    InBlockRenderKey wanted;
    wanted.snapshotRevision = snapshot.revision;
    wanted.heldNotesRevision = held.getRevision();
    wanted.parameterRevision = parameterRevision;
    wanted.forcedScene = song.playingSceneOverride (std::memory_order_relaxed);
    wanted.playsByItself = playsByItself;

    // A pattern that overflowed in realtime is retried under the same key once realtime is off,
    // because the lists may then grow.
    if (rendered && wanted == key && ! (pattern.overflowed && ! realtime))
        return pattern.overflowed ? nullptr : &pattern;

    fillRenderInput (input, song, snapshot, held.copySnapshot(), playsByItself, false);
    // Set before rendering, since append checks it and clear leaves it alone.
    pattern.fixedCapacity = realtime;
    renderPreview (pattern, input, scratch);
    pattern.generation = nextGeneration;
    nextGeneration = nextGeneration == std::numeric_limits<int>::min() ? -1 : nextGeneration - 1;

    key = wanted;
    rendered = true;
    return pattern.overflowed ? nullptr : &pattern;
}
