#pragma once

#include "engine/RenderInput.h"
#include "engine/StretchRenderer.h"
#include "engine/WalkState.h"
#include "model/Marker.h"

class SongModel;

// The arranger inside the renderer: markers cut the loop into stretches and
// set up each one. Message thread, within one render.
namespace ArrangerWalk
{
// Gate values of Param "Gate" (index 0..19) and swing values of Param
// "Swing" (index 0..20).
inline float gateForIndex (int index) noexcept  { return 0.05f * (float) (juce::jlimit (0, 19, index) + 1); }
inline float swingForIndex (int index) noexcept { return 0.05f * (float) juce::jlimit (0, 20, index); }

// One Param action on the stretch settings or the root, scale and swing
// override that stay in force for later markers. Unknown kinds do nothing.
void applyParamOverride (int kind, int value, PatternSettings& settings, int& rootPitchClass, int& scaleIndex,
                         float& swingOverride) noexcept;

// The actions of the marker in slot at position: scene, overrides,
// transposes; resets the arp cursor unless its Scene action continues.
void applyMarker (const Marker& marker, int slot, int position, const RenderInput& input, WalkState& state);

// Renders the whole loop as stretches between the used markers inside it
// (in position order, slot order among equal positions).
void walkArrangement (const RenderInput& input, int loopLength, StretchRenderer& renderer, WalkState& state);

// Message thread, for the editor: the forced scene, else (with the arranger
// on) the scene target of the marker in effect at the playhead step when it
// names a scene, else the current scene.
int playingScene (const SongModel& song, int playheadStep);
} // namespace ArrangerWalk
