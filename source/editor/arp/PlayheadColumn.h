#pragma once

#include "model/Marker.h"

// The grid column that plays at a 16th step of the loop: counted in arp
// steps of the rate from the marker in force (or its position modulo a bar
// when its scene continues), wrapped to the grid length; -1 while stopped.
int playheadColumn (const Markers& markers, bool arrangerOn, int playheadStep, int rate, int gridLength) noexcept;
