#pragma once

#include <iterator>

// The destinations a modulation lane's menu names, in menu order: Off,
// Velocity and six controllers (-2 off, -1 velocity, else a CC number). Any
// other CC number is a custom destination.
struct LaneDestination
{
    int destination;
    const char* menuText; // the closed menu
    const char* fullText; // the open menu
    const char* feedbackName;
    const char* keySuffix; // of the info bar's description key
};

inline constexpr LaneDestination laneDestinations[] = {
    { -2, "Mod: Off", "Modulation: Off", "Off", "off" },
    { -1, "Velocity", "Velocity", "Velocity", "velocity" },
    { 1, "Mod", "Mod (CC1)", "Mod (CC1)", "cc1" },
    { 74, "Cutoff", "Cutoff (CC74)", "Cutoff (CC74)", "cc74" },
    { 71, "Resonance", "Resonance (CC71)", "Resonance (CC71)", "cc71" },
    { 73, "Attack", "Attack (CC73)", "Attack (CC73)", "cc73" },
    { 75, "Decay", "Decay (CC75)", "Decay (CC75)", "cc75" },
    { 70, "Character", "Character (CC70)", "Character (CC70)", "cc70" },
};

inline constexpr int namedLaneDestinations = (int) std::size (laneDestinations);
