#include "model/SongModel.h"

#include "model/CustomScale.h"
#include "model/ParameterIds.h"
#include "model/SongRate.h"

#include <algorithm>
#include <cmath>
#include <functional>

void normaliseLiveLayer (LiveLayer& layer) noexcept
{
    for (auto& lane : layer.lanes)
        for (auto& value : lane)
            value = juce::jlimit (-1, 127, value);

    for (auto& row : layer.ties)
        for (auto& tie : row)
            tie = tie != 0 ? 1 : 0;
}

SongModel::SongModel (juce::AudioProcessorValueTreeState& parameters)
    : params (parameters)
{
}

// From the parameter itself, not the tree's raw value: code that follows a
// move on the message thread runs before the raw value follows.
float SongModel::plainValue (const char* id) const
{
    if (auto* parameter = params.getParameter (id))
        return parameter->convertFrom0to1 (parameter->getValue());

    return 0.0f;
}

int SongModel::parameterIndex (const char* id) const
{
    if (auto* parameter = params.getParameter (id))
        return juce::roundToInt (parameter->convertFrom0to1 (parameter->getValue()));

    return 0;
}

void SongModel::setPlainValue (const char* id, float value)
{
    if (auto* parameter = params.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void SongModel::rememberSyncedRate (int rate) noexcept
{
    syncedRateWhileFree = limitSyncedRate (rate);
}

Scene SongModel::captureLiveScene() const
{
    auto scene = captureLiveSettings();
    scene.cells = live.cells;
    scene.ccLanes = live.lanes;
    scene.ties = live.ties;
    return scene;
}

Scene SongModel::captureLiveSettings() const
{
    using namespace ParamIds;

    Scene scene;
    scene.inputEnabled = boolValue (arpInputEnabled);
    scene.bass = intValue (arpAddBass);
    scene.chordType = intValue (arpChordType);
    scene.voicing = intValue (arpVoicing);
    scene.octave = intValue (arpOctave);
    scene.arpEnabled = boolValue (arpEnabled);
    scene.mode = intValue (arpMode);
    scene.chordRowType = intValue (arpChordRowType);
    scene.rate = intValue (arpRate);
    scene.syncedRate = scene.rate == freeRateIndex ? syncedRateWhileFree.load() : limitSyncedRate (scene.rate);
    scene.freeHz = plainValue (arpFreeHz);
    scene.octaves = intValue (arpOctaves);
    scene.gate = plainValue (arpGate);
    return scene;
}

void SongModel::applySceneToLive (const Scene& scene)
{
    using namespace ParamIds;

    const ScopedModelPush push (*this);
    beginSettingsSwap();
    setPlainValue (arpInputEnabled, scene.inputEnabled ? 1.0f : 0.0f);
    setPlainValue (arpAddBass, (float) scene.bass);
    setPlainValue (arpChordType, (float) scene.chordType);
    setPlainValue (arpVoicing, (float) scene.voicing);
    setPlainValue (arpOctave, (float) scene.octave);
    setPlainValue (arpEnabled, scene.arpEnabled ? 1.0f : 0.0f);
    setPlainValue (arpMode, (float) scene.mode);
    setPlainValue (arpChordRowType, (float) juce::jlimit (0, 8, scene.chordRowType));
    setPlainValue (arpRate, (float) scene.rate);
    setPlainValue (arpOctaves, (float) scene.octaves);
    setPlainValue (arpGate, scene.gate);

    if (scene.rate == freeRateIndex)
        rememberSyncedRate (scene.syncedRate);

    live.cells = scene.cells;
    live.ties = scene.ties;
    live.lanes = scene.ccLanes;
    endSettingsSwap();
    contentChanged();
}

void SongModel::switchScene (int index)
{
    index = juce::jlimit (0, sceneCount - 1, index);

    if (index == currentScene)
        return;

    syncFreeRateAcrossScenes();
    slots[(size_t) currentScene] = captureLiveScene();
    applySceneToLive (slots[(size_t) index]);
    currentScene = index;
    contentChanged();
}

void SongModel::syncFreeRateAcrossScenes()
{
    const auto free = songRateIsFree (*this);

    for (int i = 0; i < sceneCount; ++i)
        if (i != currentScene)
            slots[(size_t) i].followSongRate (free);
}

void SongModel::replaceScenes (const std::vector<Scene>& incoming)
{
    if (currentScene != 0)
        slots[(size_t) currentScene] = captureLiveScene();

    const auto free = songRateIsFree (*this);
    const auto count = std::min (incoming.size(), slots.size());

    for (size_t i = 0; i < count; ++i)
    {
        slots[i] = incoming[i];
        slots[i].followSongRate (free);
    }

    applySceneToLive (slots[0]);
    currentScene = 0;
    ++sceneRevisionCount;
    contentChanged();
}

void SongModel::setLiveLayer (const LiveLayer& layer)
{
    live = layer;
    normaliseLiveLayer (live);
    contentChanged();
}

void SongModel::setMarkers (const Markers& incoming)
{
    markerSlots = incoming;
    Arrangement::normaliseMarkers (markerSlots);
    ++arrangementRevisionCount;
    contentChanged();
}

void SongModel::setScene (int slot, const Scene& scene)
{
    if (! juce::isPositiveAndBelow (slot, sceneCount))
        return;

    if (slot == currentScene)
        applySceneToLive (scene);
    else
        slots[(size_t) slot] = scene;

    ++sceneRevisionCount;
    contentChanged();
}

void SongModel::loadScenesAndMarkers (const SceneSlots& incoming, const Markers& incomingMarkers)
{
    slots = incoming;
    markerSlots = incomingMarkers;
    currentScene = 0;
    applySceneToLive (slots[0]);
    finishSongReplacement();
}

void SongModel::adoptLoadedSong (const SceneSlots& incoming, const Markers& incomingMarkers,
                                 const LiveLayer& incomingLive, int currentIndex)
{
    slots = incoming;
    markerSlots = incomingMarkers;
    live = incomingLive;
    currentScene = juce::jlimit (0, sceneCount - 1, currentIndex);
    slots[(size_t) currentScene] = captureLiveScene();
    ++sceneRevisionCount;
    ++arrangementRevisionCount;
    contentChanged();
}

void SongModel::finishSongReplacement()
{
    forcedScene = -1;
    ++sceneRevisionCount;
    ++arrangementRevisionCount;
    contentChanged();
}

void SongModel::setCustomScale (int mask)
{
    const auto normalised = CustomScale::normalise (mask);

    if (customScaleMask.exchange (normalised) == normalised)
        return;

    ++scaleRevisionCount;
    ++sceneRevisionCount;
    contentChanged();
}

void SongModel::defineCustomScaleIfUnset (int mask) noexcept
{
    auto expected = 0;

    if (customScaleMask.compare_exchange_strong (expected, mask))
    {
        ++scaleRevisionCount;
        ++contentRevisionCount;
    }
}

SongSnapshot SongModel::makeSnapshot() const
{
    SongSnapshot snapshot;
    snapshot.scenes = slots;
    snapshot.scenes[(size_t) currentScene] = captureLiveScene();
    snapshot.markers = markerSlots;
    snapshot.globals.reserve (ParamIds::numGlobal);

    for (auto* id : ParamIds::globalList)
    {
        auto* parameter = params.getParameter (id);
        snapshot.globals.push_back (parameter != nullptr ? parameter->getValue() : 0.0f);
    }

    snapshot.customScale = customScaleMask.load();
    snapshot.currentSceneIndex = currentScene;
    return snapshot;
}

void SongModel::restoreSnapshot (const SongSnapshot& snapshot)
{
    const ScopedModelPush push (*this);
    setCustomScale (snapshot.customScale);

    const auto count = std::min ((size_t) ParamIds::numGlobal, snapshot.globals.size());

    for (size_t i = 0; i < count; ++i)
        if (auto* parameter = params.getParameter (ParamIds::globalList[i]))
            if (std::not_equal_to<>() (parameter->getValue(), snapshot.globals[i]))
                parameter->setValueNotifyingHost (snapshot.globals[i]);

    slots = snapshot.scenes;
    markerSlots = snapshot.markers;
    currentScene = juce::jlimit (0, sceneCount - 1, snapshot.currentSceneIndex);
    applySceneToLive (slots[(size_t) currentScene]);
    ++sceneRevisionCount;
    ++arrangementRevisionCount;
    contentChanged();
}
