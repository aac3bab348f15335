#pragma once

#include "model/Marker.h"
#include "model/ParameterTable.h"
#include "model/Scene.h"
#include "model/SongSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>

inline constexpr int sceneCount = 16;

// Everything a patch holds beyond the plain parameter values: the live layer
// (grid, lanes and ties of the current scene; its settings live in the
// per-scene parameters), the sixteen scene slots, the markers and the custom
// scale. Written on the message thread; the atomics are read by the audio
// thread and the editor's timers.
class SongModel final
{
public:
    explicit SongModel (juce::AudioProcessorValueTreeState& parameters);

    // The live layer of the current scene.
    GridCells liveCells = defaultCells();
    CcLanes liveLanes = emptyLanes();
    GridTies liveTies {};

    std::array<Scene, sceneCount> scenes;
    int currentSceneIndex = 0;
    Markers markers = defaultMarkers();

    std::atomic<int> customScale { 0 };
    std::atomic<int> scaleRevision { 0 };
    std::atomic<int> sceneRevision { 0 };
    std::atomic<int> arrangementRevision { 0 };
    std::atomic<bool> previewDirty { true };

    // Written by parameterChanged, which may run on the audio thread.
    std::atomic<int> playingSceneOverride { -1 };
    std::atomic<int> rememberedSyncedRate { ParamSpecs::arpRate.defaultInt() };

    juce::uint32 hostMoveQuietUntil = 0;

    // Milliseconds clock; tests replace it to step through quiet windows.
    std::function<juce::uint32()> now = [] { return juce::Time::getMillisecondCounter(); };

    Scene captureLiveScene() const;

    // Any thread: the live layer's per-scene settings from the parameters,
    // with a default grid, lanes and ties.
    Scene captureLiveSettings() const;
    void applySceneToLive (const Scene& scene);
    void switchScene (int index);
    void syncFreeRateAcrossScenes();
    void replaceScenes (const std::vector<Scene>& incoming);

    // Normalises, swaps in atomically and, only when the value changed,
    // bumps the revisions and marks the preview dirty.
    void setCustomScale (int mask);

    SongSnapshot makeSnapshot() const;
    void restoreSnapshot (const SongSnapshot& snapshot);

    // Starts the window in which parameter pushes by the model itself are
    // not reported as separate edits.
    void beginQuietHostMoves();

    // Plain-value access to the parameter tree, skipping unknown IDs.
    float plainValue (const char* id) const;
    int intValue (const char* id) const { return (int) plainValue (id); }
    bool boolValue (const char* id) const { return plainValue (id) > 0.5f; }
    void setPlainValue (const char* id, float value);

    // The whole-number value the parameter object holds now. Parameter
    // listeners and attachments can run before the tree's raw values follow,
    // so the window reads its controls' parameters with this. Message thread.
    int parameterIndex (const char* id) const;

    juce::AudioProcessorValueTreeState& params;
};
