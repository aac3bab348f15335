/*
 * Holds the rules for placing, listing and clearing markers and for reading the setting a Param
 * action would start from. The marker functions work on the array passed in and keep no state, so
 * the caller decides how the model is opened for editing. The song functions turn parameters into
 * the step count, degree count and choice indices that the views work with.
 */
#include "editor/arranger/MarkerEdits.h"

#include "engine/Scales.h"
#include "model/Arrangement.h"
#include "model/ParameterIds.h"
#include "model/SongModel.h"

#include <algorithm>
#include <cmath>

namespace MarkerEdits
{
int nextMarkerPosition (const Markers& markers, int lengthSteps)
{
    int last = 0;
    for (const auto& marker : markers)
        if (marker.used)
            last = std::max (last, marker.stepPos);

    // Integer division finds the bar of the last marker: from step 20 it gives 16, plus 16 makes
    // 32. With 64 steps, a last marker at 60 would give 64 and is pulled back to 48. Without used
    // markers the result starts at 16, or at 0 in a single bar.
    auto p = std::min (last / 16 * 16 + 16, lengthSteps - 16);

    const auto taken = [&markers] (int step) {
        return std::any_of (markers.begin(), markers.end(),
                            [step] (const Marker& m) { return m.used && m.stepPos == step; });
    };

    // The last step ends the search whether or not it is taken, so the result stays inside the
    // arrangement.
    while (p < lengthSteps - 1 && taken (p))
        ++p;

    return p;
}

int addMarkerAt (Markers& markers, int step, int lengthSteps)
{
    const auto slot = Arrangement::findFreeMarkerSlot (markers);

    // A full array is left untouched.
    if (slot < 0)
        return -1;

    auto& marker = markers[(size_t) slot];
    marker.used = true;
    marker.stepPos = step < 0 ? 0 : std::min (step, lengthSteps - 1);
    marker.actions = { MarkerAction {} };
    return slot;
}

EditFeedback markersFullFeedback() { return { "Markers: full (max 10)", "action.marker_full" }; }

EditFeedback firstMarkerLockedFeedback() { return { "Marker 1: cannot be removed", "action.marker_locked" }; }

void freeSlot (Marker& marker)
{
    marker = Marker {};
}

juce::Array<int> listedSlots (const Markers& markers, int lengthSteps)
{
    juce::Array<int> slots;
    for (int slot = 0; slot < markerSlotCount; ++slot)
        if (markers[(size_t) slot].used && markers[(size_t) slot].stepPos < lengthSteps)
            slots.add (slot);

    // Slots were collected in ascending order and a stable sort keeps that order for ties: slots
    // 0, 1 and 2 at steps 32, 0 and 32 come out as 1, 0, 2.
    std::stable_sort (slots.begin(), slots.end(), [&markers] (int a, int b) { return markers[(size_t) a].stepPos < markers[(size_t) b].stepPos; });
    return slots;
}

juce::Range<int> transposeRange (int unit)
{
    if (unit == 0)
        return { -24, 24 };

    if (unit == 1)
        return { -3, 3 };

    return { 0, 0 };
}

namespace
{
// The index of the nearest list entry first + i * 0.05; a tie goes to the lower index.
int nearestStep (double value, double first, int count)
{
    int best = 0;
    auto bestDistance = std::abs (value - first);

    for (int i = 1; i < count; ++i)
    {
        const auto distance = std::abs (value - (first + i * 0.05));
        // The small margin keeps rounding noise from turning a tie into a step upwards. A gate of
        // 0.52 with first 0.05 is nearest to 0.50, index 9.
        if (distance < bestDistance - 1.0e-9)
        {
            best = i;
            bestDistance = distance;
        }
    }

    return best;
}

int valueOfScene (const SongModel& song, const Scene& scene, int paramKind)
{
    switch (paramKind)
    {
        case ParamKind::input: return scene.inputEnabled ? 1 : 0;
        case ParamKind::bass: return scene.bass;
        case ParamKind::chordType: return scene.chordType;
        case ParamKind::voicing: return scene.voicing;
        // Choices count from 0, so an octave of -1 becomes index 1; the limit holds values outside
        // -2..2 at the ends of the list.
        case ParamKind::octave: return juce::jlimit (0, 4, scene.octave + 2);
        case ParamKind::arpOn: return scene.arpEnabled ? 1 : 0;
        case ParamKind::mode: return scene.mode;
        case ParamKind::rate: return scene.rate;
        case ParamKind::octaves: return juce::jlimit (0, 5, scene.octaves - 1);
        case ParamKind::gate: return nearestStep (scene.gate, 0.05, 20);
        // Swing, root and scale come from the song's parameters, so they are the same whichever
        // scene is asked for.
        case ParamKind::swing: return nearestStep (song.plainValue (ParamIds::arpSwing), 0.0, 21);
        case ParamKind::root: return song.parameterIndex (ParamIds::root);
        case ParamKind::scale: return song.parameterIndex (ParamIds::scale);
        default: break;
    }

    return ParamKind::fallbackDefault (paramKind);
}
} // namespace

int currentParamValue (const SongModel& song, int sceneTarget, int paramKind)
{
    const auto target = sceneTarget == MarkerAction::selectedScene ? song.currentSceneIndex() : sceneTarget;

    if (target < 0 || target >= sceneCount)
        return ParamKind::fallbackDefault (paramKind);

    // An action that names the current scene by its number also reads the live layer instead of
    // the stored scene.
    if (target == song.currentSceneIndex())
        return valueOfScene (song, song.captureLiveScene(), paramKind);

    return valueOfScene (song, song.scenes()[(size_t) target], paramKind);
}

int lengthSteps (const SongModel& song)
{
    // The limit keeps the result within 16..256, so nextMarkerPosition can subtract a whole bar
    // without going below 0.
    return (juce::jlimit (0, 15, song.parameterIndex (ParamIds::arpLength)) + 1) * 16;
}

int degreeCount (const SongModel& song)
{
    return currentScaleSize (song.parameterIndex (ParamIds::root), song.parameterIndex (ParamIds::scale),
                             song.customScale());
}
} // namespace MarkerEdits
