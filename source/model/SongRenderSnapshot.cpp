#include "model/SongRenderSnapshot.h"

#include "model/SongModel.h"

void captureRenderSnapshot (SongRenderSnapshot& target, const SongModel& song)
{
    target.liveCells = song.liveCells();
    target.liveLanes = song.liveLanes();
    target.liveTies = song.liveTies();
    target.scenes = song.scenes();
    target.currentSceneIndex = juce::jlimit (0, sceneCount - 1, song.currentSceneIndex());
    target.markers = song.markers();
}

void SongSnapshotExchange::publish (const SongModel& song)
{
    captureRenderSnapshot (slots[(size_t) writeIndex], song);
    publishWritten();
}

void SongSnapshotExchange::publish (const SongRenderSnapshot& snapshot)
{
    slots[(size_t) writeIndex] = snapshot;
    publishWritten();
}

void SongSnapshotExchange::publishWritten()
{
    slots[(size_t) writeIndex].revision = nextRevision++;

    // Whatever comes back (the publication the reader never took, or the
    // slot the reader has moved on from) is free to be filled next.
    writtenIndex = writeIndex;
    writeIndex = shared.exchange (writeIndex | freshBit, std::memory_order_acq_rel) & indexMask;
}

const SongRenderSnapshot& SongSnapshotExchange::acquire() noexcept
{
    if ((shared.load (std::memory_order_relaxed) & freshBit) != 0)
        readIndex = shared.exchange (readIndex, std::memory_order_acq_rel) & indexMask;

    return slots[(size_t) readIndex];
}
