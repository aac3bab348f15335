#include "presets/PresetDocument.h"

#include "model/Arrangement.h"
#include "text/NumberText.h"
#include "presets/VarNumbers.h"
#include "model/ParameterIds.h"

namespace PresetDocument
{
namespace
{
juce::String cellsKey (int row) { return "cells_r" + juce::String (row); }
juce::String laneKey (int lane) { return "cc_lane_" + juce::String (lane); }
juce::String tiesKey (int row) { return "ties_r" + juce::String (row); }

juce::var parameterValue (juce::RangedAudioParameter& parameter)
{
    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
        return parameter.getValue() >= 0.5f;

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        return choice->getIndex();

    if (auto* integer = dynamic_cast<juce::AudioParameterInt*> (&parameter))
        return integer->get();

    if (auto* continuous = dynamic_cast<juce::AudioParameterFloat*> (&parameter))
        return (double) continuous->get();

    return (double) parameter.convertFrom0to1 (parameter.getValue());
}

void setParameterFromVar (juce::RangedAudioParameter& parameter, const juce::var& value)
{
    float plain = 0.0f;

    if (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr)
        plain = VarNumbers::toBool (value) ? 1.0f : 0.0f;
    else if (dynamic_cast<juce::AudioParameterInt*> (&parameter) != nullptr
             || dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr)
        plain = (float) VarNumbers::toInt (value);
    else
        plain = (float) VarNumbers::toFiniteDouble (value, (double) parameter.convertFrom0to1 (parameter.getValue()));

    parameter.setValueNotifyingHost (parameter.convertTo0to1 (plain));
}

juce::var captureScene (const Scene& scene, double freeHz)
{
    auto* object = new juce::DynamicObject();
    object->setProperty ("inputEnabled", scene.inputEnabled);
    object->setProperty ("bass", scene.bass);
    object->setProperty ("chordType", scene.chordType);
    object->setProperty ("voicing", scene.voicing);
    object->setProperty ("octave", scene.octave);
    object->setProperty ("arpEnabled", scene.arpEnabled);
    object->setProperty ("mode", scene.mode);
    object->setProperty ("chordRowType", scene.chordRowType);
    object->setProperty ("rate", scene.rate);
    object->setProperty ("syncedRate", scene.syncedRate);
    object->setProperty ("freeHz", freeHz);
    object->setProperty ("octaves", scene.octaves);
    object->setProperty ("gate", (double) scene.gate);

    for (int row = 0; row < gridRows; ++row)
        object->setProperty (cellsKey (row), NumberText::formatRow (scene.cells[(size_t) row]));

    for (int lane = 0; lane < laneCount; ++lane)
        object->setProperty (laneKey (lane), NumberText::formatRow (scene.ccLanes[(size_t) lane]));

    for (int row = 0; row < gridRows; ++row)
        object->setProperty (tiesKey (row), NumberText::formatRow (scene.ties[(size_t) row]));

    return object;
}

juce::var captureMarker (int slot, const Marker& marker)
{
    juce::Array<juce::var> actions;

    for (const auto& action : marker.actions)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("action", action.action);
        object->setProperty ("sceneTarget", action.sceneTarget);
        object->setProperty ("sceneContinue", action.sceneContinue);
        object->setProperty ("paramKind", action.paramKind);
        object->setProperty ("paramValue", action.paramValue);
        object->setProperty ("transposeAmount", action.transposeAmount);
        object->setProperty ("transposeUnit", action.transposeUnit);
        actions.add (object);
    }

    auto* object = new juce::DynamicObject();
    object->setProperty ("slot", slot);
    object->setProperty ("stepPos", marker.stepPos);
    object->setProperty ("actions", actions);
    return object;
}

//==============================================================================
NumberText::Row rowFrom (const juce::var& value, int fill)
{
    return NumberText::parseRow (value.toString(), fill);
}

Scene parseScene (const juce::var& element)
{
    Scene scene;
    scene.chordRowType = -1;

    auto* object = element.getDynamicObject();

    if (object == nullptr)
        return scene;

    const auto get = [object] (const char* key) { return object->getProperty (key); };
    const auto has = [object] (const juce::String& key) { return object->hasProperty (key); };

    // Read even when missing: an absent key gives false or 0 here.
    scene.inputEnabled = VarNumbers::toBool (get ("inputEnabled"));
    scene.arpEnabled = VarNumbers::toBool (get ("arpEnabled"));
    scene.bass = VarNumbers::toInt (get ("bass"));
    scene.chordType = VarNumbers::toInt (get ("chordType"));
    scene.voicing = VarNumbers::toInt (get ("voicing"));
    scene.octave = VarNumbers::toInt (get ("octave"));
    scene.mode = VarNumbers::toInt (get ("mode"));
    scene.rate = VarNumbers::toInt (get ("rate"));
    scene.octaves = VarNumbers::toInt (get ("octaves"));
    scene.gate = (float) VarNumbers::toFiniteDouble (get ("gate"), 0.0);

    if (has ("chordRowType"))
        scene.chordRowType = VarNumbers::toInt (get ("chordRowType"));

    if (has ("freeHz"))
        scene.freeHz = (float) VarNumbers::toFiniteDouble (get ("freeHz"), 2.0);

    scene.syncedRate = limitSyncedRate (has ("syncedRate") ? VarNumbers::toInt (get ("syncedRate")) : scene.syncedRateFallback());

    for (int row = 0; row < gridRows; ++row)
        scene.cells[(size_t) row] = rowFrom (object->getProperty (cellsKey (row)), 0);

    for (int lane = 0; lane < laneCount; ++lane)
    {
        if (! has (laneKey (lane)))
            continue;

        auto values = rowFrom (object->getProperty (laneKey (lane)), 0);

        for (auto& value : values)
            value = juce::jlimit (-1, 127, value);

        scene.ccLanes[(size_t) lane] = values;
    }

    for (int row = 0; row < gridRows; ++row)
    {
        if (! has (tiesKey (row)))
            continue;

        auto values = rowFrom (object->getProperty (tiesKey (row)), 0);

        for (auto& value : values)
            value = value != 0 ? 1 : 0;

        scene.ties[(size_t) row] = values;
    }

    return scene;
}

MarkerAction parseAction (const juce::DynamicObject& object)
{
    const auto get = [&object] (const char* key) { return object.getProperty (key); };

    MarkerAction action;
    action.action = juce::jlimit (0, 3, VarNumbers::toInt (get ("action")));
    action.sceneTarget = juce::jlimit (0, MarkerAction::selectedScene, VarNumbers::toInt (get ("sceneTarget")));
    action.sceneContinue = VarNumbers::toBool (get ("sceneContinue"));
    action.paramKind = juce::jlimit (0, ParamKind::count - 1, VarNumbers::toInt (get ("paramKind")));
    action.paramValue = VarNumbers::toInt (get ("paramValue"));
    action.transposeAmount = juce::jlimit (-24, 24, VarNumbers::toInt (get ("transposeAmount")));
    action.transposeUnit = juce::jlimit (0, 1, VarNumbers::toInt (get ("transposeUnit")));
    return action;
}

Markers parseMarkers (const juce::var& list)
{
    auto markers = defaultMarkers();

    if (auto* elements = list.getArray())
    {
        for (const auto& element : *elements)
        {
            auto* object = element.getDynamicObject();

            if (object == nullptr)
                continue;

            const auto slot = VarNumbers::toInt (object->getProperty ("slot"));

            if (! juce::isPositiveAndBelow (slot, markerSlotCount))
                continue;

            auto& marker = markers[(size_t) slot];
            marker.used = true;
            marker.stepPos = juce::jlimit (0, maxMarkerStep, VarNumbers::toInt (object->getProperty ("stepPos")));
            marker.actions.clear();

            if (auto* actions = object->getProperty ("actions").getArray())
                for (const auto& action : *actions)
                    if (auto* actionObject = action.getDynamicObject())
                        if ((int) marker.actions.size() < maxMarkerActions)
                            marker.actions.push_back (parseAction (*actionObject));

            Arrangement::normaliseMarkerActions (marker, false);
        }
    }

    markers[0].used = true;
    markers[0].stepPos = 0;
    return markers;
}

// Instance settings and performance switches that a preset never changes.
bool isKeptOutOfPresets (const juce::Identifier& key)
{
    using namespace ParamIds;

    for (auto* id : { theme, autoplay, latch, arpSpice, arpSceneIndex })
        if (key == juce::StringRef (id))
            return true;

    return false;
}
} // namespace

//==============================================================================
juce::var capturePreset (const SongModel& song)
{
    auto* preset = new juce::DynamicObject();
    juce::var result (preset);
    preset->setProperty ("version", 1);

    auto* params = new juce::DynamicObject();

    for (auto* id : ParamIds::globalList)
        if (auto* parameter = song.parameters().getParameter (id))
            params->setProperty (id, parameterValue (*parameter));

    preset->setProperty ("params", params);

    if (const auto mask = song.customScale(); mask != 0)
        preset->setProperty ("customScale", mask);

    const auto freeHz = (double) song.plainValue (ParamIds::arpFreeHz);
    const auto current = juce::jlimit (0, sceneCount - 1, song.currentSceneIndex());
    juce::Array<juce::var> scenes;

    for (int i = 0; i < sceneCount; ++i)
        scenes.add (captureScene (i == current ? song.captureLiveScene() : song.scenes()[(size_t) i], freeHz));

    preset->setProperty ("scenes", scenes);

    juce::Array<juce::var> markers;

    for (int slot = 0; slot < markerSlotCount; ++slot)
        if (song.markers()[(size_t) slot].used)
            markers.add (captureMarker (slot, song.markers()[(size_t) slot]));

    preset->setProperty ("markers", markers);
    return result;
}

void applyPreset (SongModel& song, const juce::var& preset)
{
    auto* object = preset.getDynamicObject();

    if (object == nullptr)
        return;

    const ScopedModelPush push (song);

    SceneSlots scenes;

    for (auto& scene : scenes)
        scene.chordRowType = -1;

    if (auto* sceneList = object->getProperty ("scenes").getArray())
        for (int i = 0; i < juce::jmin (sceneList->size(), sceneCount); ++i)
            scenes[(size_t) i] = parseScene (sceneList->getReference (i));

    const auto mask = object->hasProperty ("customScale") ? VarNumbers::toInt (object->getProperty ("customScale")) : 0;
    song.setCustomScale (mask);

    // Older presets carry none of these three.
    song.setPlainValue (ParamIds::arpTies, 0.0f);
    song.setPlainValue (ParamIds::arpCcLane2Number, -2.0f);
    song.setPlainValue (ParamIds::arpFreeHz, scenes[0].freeHz);

    if (auto* params = object->getProperty ("params").getDynamicObject())
    {
        for (const auto& property : params->getProperties())
        {
            if (isKeptOutOfPresets (property.name))
                continue;

            if (auto* parameter = song.parameters().getParameter (property.name.toString()))
                setParameterFromVar (*parameter, property.value);
        }
    }

    const auto chordRowType = juce::jlimit (0, 8, song.intValue (ParamIds::arpChordRowType));

    for (auto& scene : scenes)
        if (scene.chordRowType < 0)
            scene.chordRowType = chordRowType;

    song.loadScenesAndMarkers (scenes, parseMarkers (object->getProperty ("markers")));
}
} // namespace PresetDocument
