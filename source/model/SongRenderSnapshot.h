#pragma once

#include "model/Marker.h"
#include "model/Scene.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

class SongModel;

// A value copy of what a render reads from the song besides the parameters:
// the live grid, lanes and ties, the scene slots and the markers. The
// parameters and the song's own atomics are read where the render runs.
struct SongRenderSnapshot
{
    GridCells liveCells = defaultCells();
    CcLanes liveLanes = emptyLanes();
    GridTies liveTies {};
    SceneSlots scenes;
    int currentSceneIndex = 0;
    Markers markers = defaultMarkers();

    int revision = 0; // counts publications; 0 before the first
};

// Message thread: the song's current values.
void captureRenderSnapshot (SongRenderSnapshot& target, const SongModel& song);

// Hands song snapshots to the audio thread without locks (from one writer
// at a time: whoever holds the pattern publisher's render slot): three slots, one published, one the reader holds, one the writer
// fills next. Publishing and acquiring are single atomic exchanges, so
// neither side ever waits, and a slot is rewritten only once the reader has
// let go of it.
class SongSnapshotExchange final
{
public:
    SongSnapshotExchange() = default;

    // The writer: captures the song into the free slot and publishes it.
    void publish (const SongModel& song);

    // The writer: publishes a copy of a snapshot made elsewhere.
    void publish (const SongRenderSnapshot& snapshot);

    // The writer: what was published last (its own slot; no pin).
    const SongRenderSnapshot& latestPublished() const noexcept { return slots[(size_t) writtenIndex]; }

    // The reading thread (one at a time): the latest publication, valid until
    // its next acquire.
    const SongRenderSnapshot& acquire() noexcept;

private:
    void publishWritten();

    static constexpr unsigned int indexMask = 3;
    static constexpr unsigned int freshBit = 4;

    std::array<SongRenderSnapshot, 3> slots;
    std::atomic<unsigned int> shared { 1 }; // the published slot, freshBit when not yet acquired
    unsigned int readIndex = 0; // reader's own
    unsigned int writeIndex = 2; // writer's own
    unsigned int writtenIndex = 1; // writer's own: the slot it published last
    int nextRevision = 1;

    JUCE_DECLARE_NON_COPYABLE (SongSnapshotExchange)
};
