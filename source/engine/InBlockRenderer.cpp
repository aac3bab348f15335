#include "engine/InBlockRenderer.h"

#include "engine/PatternRenderer.h"
#include "model/SongModel.h"

#include <limits>

const PatternPreview& InBlockRenderer::render (const SongModel& song, SongSnapshotExchange& snapshots,
                                               const HeldNotes& held, bool playsByItself, int parameterRevision)
{
    const auto& snapshot = snapshots.acquire();

    InBlockRenderKey wanted;
    wanted.snapshotRevision = snapshot.revision;
    wanted.heldNotesRevision = held.getRevision();
    wanted.parameterRevision = parameterRevision;
    wanted.forcedScene = song.playingSceneOverride.load (std::memory_order_relaxed);
    wanted.playsByItself = playsByItself;

    if (rendered && wanted == key)
        return pattern;

    fillRenderInput (input, song, snapshot, held.copySnapshot(), playsByItself, false);
    renderPreview (pattern, input);
    pattern.generation = nextGeneration;
    nextGeneration = nextGeneration == std::numeric_limits<int>::min() ? -1 : nextGeneration - 1;

    key = wanted;
    rendered = true;
    return pattern;
}
