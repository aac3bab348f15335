/*
 * Builds a song patch far from the defaults and gives tests the means to save, load and compare
 * it. setUpVariedPatch fills the scene slots from variedScene, then changes the live layer,
 * parameters and markers. saveState and loadState go through PluginState, while blobFromXml and
 * stateXml convert between XML and JUCE's binary form.
 */
#pragma once

#include "model/PluginState.h"
#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// A patch that differs from the defaults almost everywhere: sixteen distinct
// scenes, a live layer that differs from its slot, markers with several
// actions and a custom scale.
inline Scene variedScene (int seed)
{
    // The seed alone decides the values set here, so a test can call this again for the expected
    // scene. freeHz differs for each seed, which keeps scenes distinct even where the remainders
    // repeat.
    Scene scene;
    scene.inputEnabled = seed % 2 == 0;
    scene.bass = seed % 6;
    scene.chordType = (seed + 3) % 10;
    scene.voicing = seed % 7;
    scene.octave = seed % 5 - 2;
    scene.arpEnabled = seed % 3 != 0;
    scene.mode = (seed * 5) % 16;
    scene.chordRowType = seed % 9;
    scene.rate = seed % 14;
    scene.syncedRate = scene.rate;
    scene.freeHz = 0.5f + (float) seed;
    scene.octaves = seed % 6 + 1;
    scene.gate = 0.05f * (float) (seed % 20 + 1);

    // Every fourth cell along a row is filled: the first three rows take column % 13 + 1, later
    // rows 1. With seed 1, row 0, column 3 the sum is 4, so the cell becomes 4.
    for (int row = 0; row < gridRows; ++row)
        for (int column = 0; column < gridColumns; ++column)
            scene.cells[(size_t) row][(size_t) column] = (seed + row * 3 + column) % 4 == 0 ? (row < 3 ? column % 13 + 1 : 1) : 0;

    // The lane shifts where the -1 entries fall but not the other values. Seed 1, lane 0 gives -1
    // in column 2 and (7 + 11) % 128 = 18 in column 1.
    for (int lane = 0; lane < laneCount; ++lane)
        for (int column = 0; column < gridColumns; ++column)
            scene.ccLanes[(size_t) lane][(size_t) column] = (seed + column + lane) % 3 == 0 ? -1 : (seed * 7 + column * 11) % 128;

    for (int row = 0; row < gridRows; ++row)
        for (int column = 0; column < gridColumns; ++column)
            scene.ties[(size_t) row][(size_t) column] = (seed + row + column) % 5 == 0 ? 1 : 0;

    return scene;
}

inline void setUpVariedPatch (SongModel& song, int currentScene)
{
    auto slots = song.makeSnapshot();
    slots.currentSceneIndex = currentScene;

    for (int i = 0; i < sceneCount; ++i)
        slots.scenes[(size_t) i] = variedScene (i + 1);

    song.restoreSnapshot (slots);

    // The live layer is edited away from its slot, as in use.
    auto live = variedScene (40);
    // Seed 40 gives rate 40 % 14 = 12; only rate changes here, so syncedRate stays 12 and the two
    // differ.
    live.rate = 9;
    song.applySceneToLive (live);

    song.setPlainValue (ParamIds::root, 4.0f);
    song.setPlainValue (ParamIds::scale, 15.0f);
    song.setPlainValue (ParamIds::arpFreeHz, 7.3f);
    song.setPlainValue (ParamIds::synthCutoff, 2500.0f);
    song.setPlainValue (ParamIds::arpSwing, 0.35f);
    song.setPlainValue (ParamIds::arpLength, 7.0f);
    song.setPlainValue (ParamIds::arpTies, 1.0f);
    song.setPlainValue (ParamIds::arpCcLane2Number, 74.0f);
    song.setPlainValue (ParamIds::arpArrangerEnabled, 1.0f);
    song.setCustomScale (0x5AD);

    auto markers = defaultMarkers();
    // Initialisers go by position, so moving a field in MarkerAction can change these actions
    // silently. The marker's used and stepPos stay as defaultMarkers gives them.
    markers[0].actions = { MarkerAction { 0, 3, true, 2, 4, 2, 0 }, MarkerAction { 1, 0, false, 9, 12, 0, 1 } };

    auto& second = markers[4];
    second.used = true;
    second.stepPos = 37;
    second.actions = { MarkerAction { 0, 16, false, 2, 4, 4, 1 }, MarkerAction { 2, 0, false, 2, 4, -7, 0 },
                       MarkerAction { 1, 0, false, 12, 5, 0, 1 }, MarkerAction { 2, 0, false, 2, 4, -1, 1 } };

    auto& third = markers[10];
    third.used = true;
    third.stepPos = 255;
    third.actions = { MarkerAction { 0, 15, false, 0, 1, 0, 1 } };

    song.setMarkers (markers);
}

inline juce::MemoryBlock saveState (const SongModel& song)
{
    juce::MemoryBlock block;
    PluginState::write (song, block);
    return block;
}

inline juce::MemoryBlock blobFromXml (const juce::String& xmlText)
{
    juce::MemoryBlock block;

    // Text that doesn't parse leaves the block empty.
    if (auto xml = juce::parseXML (xmlText))
        juce::AudioProcessor::copyXmlToBinary (*xml, block);

    return block;
}

inline bool loadState (SongModel& song, const juce::MemoryBlock& block)
{
    return PluginState::read (song, block.getData(), (int) block.getSize());
}

inline std::unique_ptr<juce::XmlElement> stateXml (const juce::MemoryBlock& block)
{
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// Gate and free rate pass through float parameters with an interval, so
// they are compared with a tolerance; everything else exactly.
inline ::testing::AssertionResult scenesMatch (const Scene& actual, const Scene& expected)
{
    // Takes its scene by value, so the caller's is untouched, and zeroes both floats so that !=
    // judges the rest exactly.
    auto withoutFloats = [] (Scene s)
    {
        s.gate = 0.0f;
        s.freeHz = 0.0f;
        return s;
    };

    if (withoutFloats (actual) != withoutFloats (expected))
        return ::testing::AssertionFailure() << "scene settings, grid, lanes or ties differ";

    // The tolerance is absolute: a gate of 0.35005 matches 0.35, one of 0.3502 does not.
    if (std::abs (actual.gate - expected.gate) > 1.0e-4f || std::abs (actual.freeHz - expected.freeHz) > 1.0e-4f)
        return ::testing::AssertionFailure() << "gate " << actual.gate << " vs " << expected.gate << ", freeHz "
                                             << actual.freeHz << " vs " << expected.freeHz;

    return ::testing::AssertionSuccess();
}

// The keys of a JSON object, in document order.
inline juce::StringArray propertyNames (const juce::var& object)
{
    juce::StringArray names;

    // A var that holds no object gives an empty list.
    if (auto* dynamicObject = object.getDynamicObject())
        for (const auto& property : dynamicObject->getProperties())
            names.add (property.name.toString());

    return names;
}
