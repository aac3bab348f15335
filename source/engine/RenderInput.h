#pragma once

#include "engine/HeldNotes.h"
#include "engine/PatternSettings.h"
#include "engine/PitchList.h"
#include "model/Marker.h"
#include "model/Scene.h"
#include "model/SongRenderSnapshot.h"

#include <array>

class SongModel;

namespace juce
{
class AudioProcessorValueTreeState;
class RangedAudioParameter;
} // namespace juce

// The song-wide parameters fillRenderInput reads, looked up by ID once for
// the tree they belong to rather than at every render.
class RenderParameterHandles
{
public:
    enum Handle
    {
        freeHz,
        length,
        gridLength,
        ties,
        arrangerEnabled,
        root,
        scale,
        velocityMode,
        globalTranspose,
        ccLaneNumber,
        ccLane2Number,
        count
    };

    // Looks the parameters up when the tree is not the one they came from.
    void resolveFor (const juce::AudioProcessorValueTreeState& tree);

    // Any thread: the plain value, 0 for a parameter the tree lacks.
    float plain (Handle handle) const noexcept;
    int whole (Handle handle) const noexcept { return (int) plain (handle); }
    bool on (Handle handle) const noexcept { return plain (handle) > 0.5f; }

private:
    const juce::AudioProcessorValueTreeState* resolvedFor = nullptr;
    std::array<const juce::RangedAudioParameter*, count> parameters {};
};

// A complete value copy of everything one render reads, so the render never
// touches the song model or the parameters.
struct RenderInput
{
    // The live layer: per-scene settings and grid (as voice lists), lanes.
    PatternSettings liveSettings = makePatternSettings (Scene {}, SongWideSettings {});
    CcLanes liveLanes = emptyLanes();

    SceneSlots scenes;
    int currentSceneIndex = 0;
    Markers markers = defaultMarkers();
    int forcedScene = -1; // 0..15 while `arpsceneindex` forces a scene, else -1

    SongWideSettings songWide;
    bool arrangerEnabled = true;

    int rootPitchClass = 0; // -1 for root "Off"
    int scaleIndex = 1;
    int customScale = 0;

    // The notes to render from, ascending, with their velocities.
    PitchList notes;
    std::array<int, HeldNotes::snapshotCapacity> velocities {};
    int heldNotesRevision = 0;

    bool fixedVelocity = false;             // `velocitymode` "Fixed"
    int globalTranspose = 0;                // semitones, +24 .. -24
    std::array<int, laneCount> laneTargets { -2, -2 }; // -2 off, -1 velocity, 0..127 controller

    // Replaces the note list by a single note (the fixed-root preview) with
    // the velocity the current notes would render with.
    void useSingleNote (int pitch);

    // The velocity notes get before any velocity lane: 100 in "Fixed" mode,
    // else the mean of the non-zero velocities (100 when there is none).
    int defaultVelocity() const noexcept;

    // Where fillRenderInput reads the song-wide parameters from; kept with
    // the storage it reuses.
    RenderParameterHandles parameters;
};

// Message thread. Snapshot of the song and the parameters for one render.
// playsByItself: the standalone Play button is on (standalone build) or
// `autoplay` is on (elsewhere); with it or with forceRoot, an empty note list
// becomes the root note alone at velocity 100.
RenderInput makeRenderInput (const SongModel& song, const HeldNotesSnapshot& held, bool playsByItself,
                             bool forceRoot);

// Any thread: the same from a published song snapshot; of the song itself
// only the parameters and its atomics are read. Reuses the target's storage.
void fillRenderInput (RenderInput& target, const SongModel& song, const SongRenderSnapshot& snapshot,
                      const HeldNotesSnapshot& held, bool playsByItself, bool forceRoot);
