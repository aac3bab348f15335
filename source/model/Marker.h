#pragma once

#include "model/MarkerAction.h"

#include <array>
#include <vector>

inline constexpr int markerSlotCount = 11;
inline constexpr int maxMarkerActions = 6;
inline constexpr int maxMarkerStep = 255;

// One arranger marker slot. Slot 0 is "Marker 1": always used, at step 0.
struct Marker
{
    bool used = false;
    int stepPos = 0;
    std::vector<MarkerAction> actions { MarkerAction {} };

    bool operator== (const Marker& other) const
    {
        return used == other.used && stepPos == other.stepPos && actions == other.actions;
    }

    bool operator!= (const Marker& other) const { return ! (*this == other); }
};

using Markers = std::array<Marker, markerSlotCount>;

// Slot 0 used at step 0 with one default action; the others unused, each
// carrying one default action.
Markers defaultMarkers();
