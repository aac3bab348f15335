#pragma once

#include "model/ParameterChoices.h"

#include <iterator>

// The parameter IDs are the program's persistent vocabulary: state keys,
// preset keys, info-bar keys and undo labels all use them, so they are
// spelled once, here.
namespace ParamIds
{
inline constexpr const char* arpMode = "arpmode";
inline constexpr const char* arpRate = "arprate";
inline constexpr const char* arpFreeHz = "arpfreehz";
inline constexpr const char* arpOctaves = "arpoctaves";
inline constexpr const char* arpGate = "arpgate";
inline constexpr const char* arpChordRowType = "arpchordrowtype";
inline constexpr const char* arpEnabled = "arpenabled";
inline constexpr const char* arpAddBass = "arpaddbass";
inline constexpr const char* arpChordType = "arpchordtype";
inline constexpr const char* arpVoicing = "arpvoicing";
inline constexpr const char* arpOctave = "arpoctave";
inline constexpr const char* arpInputEnabled = "arpinputenabled";
inline constexpr const char* root = "root";
inline constexpr const char* scale = "scale";
inline constexpr const char* arpSwing = "arpswing";
inline constexpr const char* arpSpice = "arpspice";
inline constexpr const char* arpRandomize = "arprandomize";
inline constexpr const char* arpMutate = "arpmutate";
inline constexpr const char* arpRandomizeScope = "arprandomizescope";
inline constexpr const char* arpGridLength = "arpgridlength";
inline constexpr const char* arpComplex = "arpcomplex";
inline constexpr const char* arpArrangerEnabled = "arparrangerenabled";
inline constexpr const char* arpLength = "arplength";
inline constexpr const char* autoplay = "autoplay";
inline constexpr const char* latch = "latch";
inline constexpr const char* velocityMode = "velocitymode";
inline constexpr const char* globalTranspose = "globaltranspose";
inline constexpr const char* arpCcLaneNumber = "arpcclanenumber";
inline constexpr const char* midiChannel = "midichannel";
inline constexpr const char* synthCutoff = "synthcutoff";
inline constexpr const char* synthCharacter = "synthcharacter";
inline constexpr const char* synthEnvAmt = "synthenvamt";
inline constexpr const char* synthAmpDecay = "synthampdecay";
inline constexpr const char* synthSpace = "synthspace";
inline constexpr const char* synthEnabled = "synthenabled";
inline constexpr const char* theme = "theme";
inline constexpr const char* arpSceneIndex = "arpsceneindex";
inline constexpr const char* arpTies = "arpties";
inline constexpr const char* arpCcLane2Number = "arpcclane2number";

// The VST3 build's bypass, outside the table's host order; the id is the one
// JUCE's VST3 wrapper gave the bypass it used to add itself.
inline constexpr const char* bypass = "byps";

// The song-wide parameters, in the fixed order snapshots, presets and the
// host-move tracker rely on.
inline constexpr const char* globalList[] = {
    root, scale, velocityMode, globalTranspose, synthCutoff, synthCharacter,
    synthEnvAmt, synthAmpDecay, synthSpace, arpLength, arpGridLength, arpComplex,
    arpSwing, arpCcLaneNumber, arpArrangerEnabled, arpTies, arpCcLane2Number, arpFreeHz
};

// The live counterparts of a scene's settings, in their fixed order.
inline constexpr const char* sceneList[] = {
    arpInputEnabled, arpAddBass, arpChordType, arpVoicing, arpOctave, arpEnabled,
    arpMode, arpChordRowType, arpRate, arpOctaves, arpGate
};

inline constexpr int numGlobal = 18;
inline constexpr int numScene = 11;
static_assert (std::size (globalList) == numGlobal, "snapshots and presets store 18 song-wide values");
static_assert (std::size (sceneList) == numScene, "a scene mirrors 11 parameters");

// The `arprate` choice "Free" (the last one) and the last tempo-synced rate,
// the range a scene's remembered synced rate keeps to.
inline constexpr int freeRateIndex = (int) std::size (ParamChoices::rates) - 1;
inline constexpr int lastSyncedRateIndex = freeRateIndex - 1;
} // namespace ParamIds
