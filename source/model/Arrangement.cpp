#include "model/Arrangement.h"

#include <algorithm>

Markers defaultMarkers()
{
    Markers markers;
    markers[0].used = true;
    markers[0].stepPos = 0;
    return markers;
}

int ParamKind::fallbackDefault (int kind)
{
    switch (kind)
    {
        case input: case arpOn: case root: case scale: return 1;
        case chordType: return 4;
        case octave: case rate: return 2;
        case gate: return 9;
        default: return 0;
    }
}

namespace Arrangement
{
int findFreeMarkerSlot (const Markers& markers)
{
    for (int slot = 1; slot < markerSlotCount; ++slot)
        if (! markers[(size_t) slot].used)
            return slot;

    return -1;
}

int countMarkers (const Markers& markers)
{
    return (int) std::count_if (markers.begin(), markers.end(), [] (const Marker& m) { return m.used; });
}

int markerOrdinal (const Markers& markers, int slot, int lengthSteps)
{
    if (slot < 0 || slot >= markerSlotCount)
        return slot + 1;

    const auto& marker = markers[(size_t) slot];

    if (! marker.used || marker.stepPos >= lengthSteps)
        return slot + 1;

    int ordinal = 1;

    for (int j = 0; j < markerSlotCount; ++j)
    {
        const auto& other = markers[(size_t) j];

        if (j == slot || ! other.used || other.stepPos >= lengthSteps)
            continue;

        if (other.stepPos < marker.stepPos || (other.stepPos == marker.stepPos && j < slot))
            ++ordinal;
    }

    return ordinal;
}

int activeMarkerAt (const Markers& markers, int step)
{
    if (step < 0)
        return -1;

    int best = -1;
    int bestPos = -1;

    for (int slot = 0; slot < markerSlotCount; ++slot)
    {
        const auto& marker = markers[(size_t) slot];

        if (marker.used && ! marker.actions.empty() && marker.stepPos <= step && marker.stepPos >= bestPos)
        {
            best = slot;
            bestPos = marker.stepPos;
        }
    }

    return best;
}

int sceneTargetAt (const Markers& markers, int step)
{
    const auto slot = activeMarkerAt (markers, step);

    if (slot < 0 || markers[(size_t) slot].actions.empty())
        return -1;

    return markers[(size_t) slot].actions.front().sceneTarget;
}

juce::String formatStepPosition (int stepPos)
{
    const auto p = juce::jlimit (0, maxMarkerStep, stepPos);
    return "Bar " + juce::String (p / 16 + 1) + "." + juce::String (p % 16 + 1);
}

void normaliseMarkerActions (Marker& marker, bool foldDegreeActions)
{
    if (marker.actions.empty())
        marker.actions.push_back (MarkerAction {});

    auto& first = marker.actions.front();
    first.action = ActionKind::scene;

    for (size_t k = 1; k < marker.actions.size(); ++k)
    {
        auto& action = marker.actions[k];

        if (action.action == ActionKind::scene)
            action.action = ActionKind::param;

        if (foldDegreeActions && action.action == ActionKind::degree)
        {
            first.transposeAmount = juce::jlimit (0, 6, first.transposeAmount + action.transposeAmount);
            action.action = ActionKind::param;
        }
    }
}

void normaliseMarkers (Markers& markers)
{
    markers[0].used = true;
    markers[0].stepPos = 0;

    for (auto& marker : markers)
    {
        if (! marker.used)
            continue;

        marker.stepPos = juce::jlimit (0, maxMarkerStep, marker.stepPos);

        if ((int) marker.actions.size() > maxMarkerActions)
            marker.actions.resize ((size_t) maxMarkerActions);

        for (auto& action : marker.actions)
        {
            action.action = juce::jlimit (0, 3, action.action);
            action.sceneTarget = juce::jlimit (0, MarkerAction::selectedScene, action.sceneTarget);
            action.paramKind = juce::jlimit (0, ParamKind::count - 1, action.paramKind);
            action.transposeAmount = juce::jlimit (-24, 24, action.transposeAmount);
            action.transposeUnit = juce::jlimit (0, 1, action.transposeUnit);
        }

        normaliseMarkerActions (marker, false);
    }
}
} // namespace Arrangement
