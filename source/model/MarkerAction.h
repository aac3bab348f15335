#pragma once

#include "model/SceneCount.h"

// Kinds of a marker action.
namespace ActionKind
{
inline constexpr int scene = 0;
inline constexpr int param = 1;
inline constexpr int transpose = 2;
inline constexpr int degree = 3;
} // namespace ActionKind

// What a marker does when the playhead reaches it. A plain record.
struct MarkerAction
{
    int action = ActionKind::scene;
    int sceneTarget = 0; // a scene slot, or selectedScene
    bool sceneContinue = false;
    int paramKind = 2;
    int paramValue = 4;
    int transposeAmount = 0;
    int transposeUnit = 1; // 0 semitones, 1 octaves

    // One past the last slot: the scene selected in the window.
    static constexpr int selectedScene = sceneCount;

    bool operator== (const MarkerAction& other) const
    {
        return action == other.action && sceneTarget == other.sceneTarget && sceneContinue == other.sceneContinue
            && paramKind == other.paramKind && paramValue == other.paramValue
            && transposeAmount == other.transposeAmount && transposeUnit == other.transposeUnit;
    }

    bool operator!= (const MarkerAction& other) const { return ! (*this == other); }
};

// The settings a Param action can override, with the labels the editor and
// messages show.
namespace ParamKind
{
inline constexpr int input = 0;
inline constexpr int bass = 1;
inline constexpr int chordType = 2;
inline constexpr int voicing = 3;
inline constexpr int octave = 4;
inline constexpr int arpOn = 5;
inline constexpr int mode = 6;
inline constexpr int rate = 7;
inline constexpr int octaves = 8;
inline constexpr int gate = 9;
inline constexpr int swing = 10;
inline constexpr int root = 11;
inline constexpr int scale = 12;
inline constexpr int count = 13;

inline constexpr const char* labels[count] = { "Input", "Bass", "Chord Type", "Voicing", "Octave", "Arp On", "Mode",
                                               "Rate", "Octaves", "Gate", "Swing", "Root", "Scale" };

// The value a new Param action takes when there is no scene to read it from.
int fallbackDefault (int kind);
} // namespace ParamKind
