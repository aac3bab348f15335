#pragma once

// The lane value a y position inside a lane cell of the given height sets:
// 0..127 from the bottom of the value range to the top, -1 (an empty step)
// in the clear zone at the bottom, which is taller in draw view.
int laneValueFromY (float y, float cellHeight, bool drawView) noexcept;

// The height of that clear zone.
float laneClearZoneHeight (float cellHeight, bool drawView) noexcept;
