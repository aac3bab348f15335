#pragma once

#include "model/Arrangement.h"
#include "model/Marker.h"
#include "model/ParameterTable.h"
#include "model/Scene.h"
#include "model/SongSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The live layer of the current scene: its grid, lanes and ties. Its
// settings live in the per-scene parameters.
struct LiveLayer
{
    GridCells cells = defaultCells();
    CcLanes lanes = emptyLanes();
    GridTies ties {};
};

// Limits a live layer to what the loaders read: lane values -1..127, ties 0
// or 1.
void normaliseLiveLayer (LiveLayer& layer) noexcept;

// Everything a patch holds beyond the plain parameter values: the live layer,
// the sixteen scene slots, the markers and the custom scale. Edited on the
// message thread through the methods below, which keep the bookkeeping: each
// edit leaves the song in a state the loaders would accept, marks the
// preview for rendering again and bumps the content revision every view
// watches. The atomics are read by the audio thread and the editor's timers.
class SongModel final
{
public:
    explicit SongModel (juce::AudioProcessorValueTreeState& parameters);

    juce::AudioProcessorValueTreeState& parameters() const noexcept { return params; }

    //==============================================================================
    // Reading.
    const LiveLayer& liveLayer() const noexcept { return live; }
    const GridCells& liveCells() const noexcept { return live.cells; }
    const CcLanes& liveLanes() const noexcept { return live.lanes; }
    const GridTies& liveTies() const noexcept { return live.ties; }

    // The stored slots. The current scene's slot is refreshed only when the
    // scene is left; captureLiveScene has its content.
    const SceneSlots& scenes() const noexcept { return slots; }
    int currentSceneIndex() const noexcept { return currentScene; }
    const Markers& markers() const noexcept { return markerSlots; }

    int customScale() const noexcept { return customScaleMask.load(); }
    int scaleRevision() const noexcept { return scaleRevisionCount.load(); }
    int sceneRevision() const noexcept { return sceneRevisionCount.load(); }
    int arrangementRevision() const noexcept { return arrangementRevisionCount.load(); }
    // Bumped by every edit of the song, whichever view or generator made it.
    int contentRevision() const noexcept { return contentRevisionCount.load(); }

    Scene captureLiveScene() const;

    // Any thread: the live layer's per-scene settings from the parameters,
    // with a default grid, lanes and ties.
    Scene captureLiveSettings() const;

    //==============================================================================
    // Editing, message thread. Every edit marks the preview dirty.

    // Runs edit (LiveLayer&) on the live layer, then limits what it wrote
    // to the values the loaders accept.
    template <typename Edit>
    void editLive (Edit&& edit)
    {
        edit (live);
        normaliseLiveLayer (live);
        contentChanged();
    }

    // Runs edit (Markers&) on the arrangement's markers, then keeps the
    // arrangement's rules: Marker 1 at step 0, positions and actions in range.
    template <typename Edit>
    void editMarkers (Edit&& edit)
    {
        edit (markerSlots);
        Arrangement::normaliseMarkers (markerSlots);
        contentChanged();
    }

    void setLiveLayer (const LiveLayer& layer);

    // Replaces the whole arrangement; the views rebuild from it (the
    // arrangement revision).
    void setMarkers (const Markers& incoming);

    // Runs edit (Scene&) on a slot, as setScene stores it.
    template <typename Edit>
    void editScene (int slot, Edit&& edit)
    {
        if (! juce::isPositiveAndBelow (slot, sceneCount))
            return;

        auto scene = slot == currentScene ? captureLiveScene() : slots[(size_t) slot];
        edit (scene);
        setScene (slot, scene);
    }

    // Stores a scene in a slot; the current scene's slot goes to the live
    // layer and the parameters instead. Bumps the scene revision.
    void setScene (int slot, const Scene& scene);

    // The scene's settings to the parameters, its grid, lanes and ties to
    // the live layer, as an own push; the current index stays.
    void applySceneToLive (const Scene& scene);
    void switchScene (int index);
    void syncFreeRateAcrossScenes();
    void replaceScenes (const std::vector<Scene>& incoming);

    // A preset's song: its slots and markers replace the song's, scene 1
    // becomes current and plays from the live layer and the parameters.
    void loadScenesAndMarkers (const SceneSlots& incoming, const Markers& incomingMarkers);

    // A song a host loaded, possibly on another thread, which has already set
    // the parameters, the custom scale and the forced scene: only the slots,
    // the markers and the live layer change here.
    void adoptLoadedSong (const SceneSlots& incoming, const Markers& incomingMarkers, const LiveLayer& incomingLive,
                          int currentIndex);

    // Any thread. Normalises, swaps in atomically and, only when the value
    // changed, bumps the revisions and marks the preview dirty.
    void setCustomScale (int mask);

    // Any thread: the first switch to "Custom" starts from the given scale;
    // a custom scale once defined is left as it is.
    void defineCustomScaleIfUnset (int mask) noexcept;

    SongSnapshot makeSnapshot() const;
    void restoreSnapshot (const SongSnapshot& snapshot);

    //==============================================================================
    // Rendering. Any thread.

    // Something a render reads changed outside the model's own edits (a
    // parameter, the held notes' audience, the transport).
    void markPreviewDirty() noexcept { previewDirty.store (true); }
    bool isPreviewDirty() const noexcept { return previewDirty.load(); }
    // Takes the mark: true when a render is due.
    bool takePreviewDirty() noexcept { return previewDirty.exchange (false); }

    // The scene a "Scene" action or the host forces, -1 for none.
    int playingSceneOverride (std::memory_order order = std::memory_order_seq_cst) const noexcept
    {
        return forcedScene.load (order);
    }
    void setPlayingSceneOverride (int scene) noexcept { forcedScene.store (scene); }
    // Ends a forced scene; true when one was in force.
    bool clearPlayingSceneOverride() noexcept { return forcedScene.exchange (-1) != -1; }

    // The synced rate a scene returns to when it leaves "Free".
    int rememberedSyncedRate() const noexcept { return syncedRateWhileFree.load(); }
    void rememberSyncedRate (int rate) noexcept;

    //==============================================================================
    // Any thread. Counts changes that replace the live scene's settings in the
    // parameters together with the song (a scene switch, a load): odd while one
    // is under way. A save on another thread compares it with the copy it
    // writes, so it never mixes new settings with an old grid.
    int settingsSwaps() const noexcept { return settingsSwapCount.load(); }
    void beginSettingsSwap() noexcept { settingsSwapCount.fetch_add (1); }
    void endSettingsSwap() noexcept { settingsSwapCount.fetch_add (1); }

    //==============================================================================
    // True while a ScopedModelPush is held on the song. Message thread.
    bool isPushingOwnValues() const noexcept { return ownPushDepth > 0; }

    // Plain-value access to the parameter tree, skipping unknown IDs.
    float plainValue (const char* id) const;
    int intValue (const char* id) const { return (int) plainValue (id); }
    bool boolValue (const char* id) const { return plainValue (id) > 0.5f; }
    void setPlainValue (const char* id, float value);

    // The whole-number value the parameter object holds now. Parameter
    // listeners and attachments can run before the tree's raw values follow,
    // so the window reads its controls' parameters with this. Message thread.
    int parameterIndex (const char* id) const;

private:
    void finishSongReplacement();
    void contentChanged() noexcept
    {
        ++contentRevisionCount;
        markPreviewDirty();
    }

    juce::AudioProcessorValueTreeState& params;

    LiveLayer live;
    SceneSlots slots;
    int currentScene = 0;
    Markers markerSlots = defaultMarkers();

    std::atomic<int> customScaleMask { 0 };
    std::atomic<int> scaleRevisionCount { 0 };
    std::atomic<int> sceneRevisionCount { 0 };
    std::atomic<int> arrangementRevisionCount { 0 };
    std::atomic<int> contentRevisionCount { 0 };
    std::atomic<bool> previewDirty { true };
    std::atomic<int> settingsSwapCount { 0 };

    // Written by parameterChanged, which may run on the audio thread.
    std::atomic<int> forcedScene { -1 };
    std::atomic<int> syncedRateWhileFree { ParamSpecs::arpRate.defaultInt() };

    friend class ScopedModelPush;
    int ownPushDepth = 0;
};

// Held while the model pushes parameter values itself (a scene switch, a
// paste, a load, a restored step). A message-thread move reaches the
// window's controls while it is under way, so whatever they post meanwhile
// is this change's consequence, not an edit of the user's. Nestable.
// Message thread.
class ScopedModelPush final
{
public:
    explicit ScopedModelPush (SongModel& songPushing) noexcept
        : song (songPushing) { ++song.ownPushDepth; }
    ~ScopedModelPush() { --song.ownPushDepth; }

private:
    SongModel& song;

    JUCE_DECLARE_NON_COPYABLE (ScopedModelPush)
};
