#pragma once

#include "model/ParameterIds.h"

// Step lengths, gate lengths and swing. Positions and lengths are in 16th
// steps (16 per bar). Pure functions, safe on any thread, no allocation.
namespace StepTiming
{
inline constexpr int freeRate = ParamIds::freeRateIndex;
inline constexpr int numSyncedRates = ParamIds::freeRateIndex;

// 16ths per arp step of an `arprate` choice; "Free" uses 1 and any other
// index is limited to the synced rates. Triplets keep the three-decimal
// quarter-note values (0.167, 0.333, 0.667), so they drift against the bar.
double stepLength (int rate) noexcept;

// The sounding length of a note of one step: steps shorter than a 16th
// always sound whole. gate is limited to 0.05..1.
double noteLength (double stepLength, float gate) noexcept;

// The length the roll view draws: full steps below an 8th.
double displayLength (double stepLength, float gate) noexcept;

// Maps an unswung 16th position to its swung position: every odd 16th starts
// swing/2 late and each pair of 16ths keeps its total length. swing is
// limited to 0..1.
double swingPosition (double position, double swing) noexcept;
} // namespace StepTiming
