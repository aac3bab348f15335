#include "model/SongModel.h"

#include "model/CustomScale.h"
#include "model/ParameterIds.h"
#include "model/SongRate.h"

#include <algorithm>
#include <cmath>

SongModel::SongModel (juce::AudioProcessorValueTreeState& parameters)
    : params (parameters)
{
}

float SongModel::plainValue (const char* id) const
{
    if (auto* raw = params.getRawParameterValue (id))
        return raw->load();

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

void SongModel::beginQuietHostMoves()
{
    hostMoveQuietUntil = now() + 200;
}

Scene SongModel::captureLiveScene() const
{
    auto scene = captureLiveSettings();
    scene.cells = liveCells;
    scene.ccLanes = liveLanes;
    scene.ties = liveTies;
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
    scene.syncedRate = scene.rate == freeRateIndex ? rememberedSyncedRate.load() : limitSyncedRate (scene.rate);
    scene.freeHz = plainValue (arpFreeHz);
    scene.octaves = intValue (arpOctaves);
    scene.gate = plainValue (arpGate);
    return scene;
}

void SongModel::applySceneToLive (const Scene& scene)
{
    using namespace ParamIds;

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
        rememberedSyncedRate = limitSyncedRate (scene.syncedRate);

    liveCells = scene.cells;
    liveTies = scene.ties;
    liveLanes = scene.ccLanes;
}

void SongModel::switchScene (int index)
{
    index = juce::jlimit (0, sceneCount - 1, index);

    if (index == currentSceneIndex)
        return;

    syncFreeRateAcrossScenes();
    scenes[(size_t) currentSceneIndex] = captureLiveScene();
    beginQuietHostMoves();
    applySceneToLive (scenes[(size_t) index]);
    currentSceneIndex = index;
    previewDirty = true;
}

void SongModel::syncFreeRateAcrossScenes()
{
    const auto free = songRateIsFree (*this);

    for (int i = 0; i < sceneCount; ++i)
        if (i != currentSceneIndex)
            scenes[(size_t) i].followSongRate (free);
}

void SongModel::replaceScenes (const std::vector<Scene>& incoming)
{
    if (currentSceneIndex != 0)
        scenes[(size_t) currentSceneIndex] = captureLiveScene();

    const auto free = songRateIsFree (*this);
    const auto count = std::min (incoming.size(), scenes.size());

    for (size_t i = 0; i < count; ++i)
    {
        scenes[i] = incoming[i];
        scenes[i].followSongRate (free);
    }

    beginQuietHostMoves();
    applySceneToLive (scenes[0]);
    currentSceneIndex = 0;
    ++sceneRevision;
    previewDirty = true;
}

void SongModel::setCustomScale (int mask)
{
    const auto normalised = CustomScale::normalise (mask);

    if (customScale.exchange (normalised) == normalised)
        return;

    ++scaleRevision;
    ++sceneRevision;
    previewDirty = true;
}

SongSnapshot SongModel::makeSnapshot() const
{
    SongSnapshot snapshot;
    snapshot.scenes = scenes;
    snapshot.scenes[(size_t) currentSceneIndex] = captureLiveScene();
    snapshot.markers = markers;
    snapshot.globals.reserve (ParamIds::numGlobal);

    for (auto* id : ParamIds::globalList)
    {
        auto* parameter = params.getParameter (id);
        snapshot.globals.push_back (parameter != nullptr ? parameter->getValue() : 0.0f);
    }

    snapshot.customScale = customScale.load();
    snapshot.currentSceneIndex = currentSceneIndex;
    return snapshot;
}

void SongModel::restoreSnapshot (const SongSnapshot& snapshot)
{
    beginQuietHostMoves();
    setCustomScale (snapshot.customScale);

    const auto count = std::min ((size_t) ParamIds::numGlobal, snapshot.globals.size());

    for (size_t i = 0; i < count; ++i)
        if (auto* parameter = params.getParameter (ParamIds::globalList[i]))
            if (std::not_equal_to<>() (parameter->getValue(), snapshot.globals[i]))
                parameter->setValueNotifyingHost (snapshot.globals[i]);

    scenes = snapshot.scenes;
    markers = snapshot.markers;
    currentSceneIndex = juce::jlimit (0, sceneCount - 1, snapshot.currentSceneIndex);
    applySceneToLive (scenes[(size_t) currentSceneIndex]);
    ++sceneRevision;
    ++arrangementRevision;
    previewDirty = true;
}
