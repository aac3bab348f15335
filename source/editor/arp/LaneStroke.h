#pragma once

#include "model/Scene.h"

#include <juce_graphics/juce_graphics.h>

// A fast stroke across the lane: mouse events arrive far apart, so every
// column the pointer skipped between two events takes the height of the
// straight line between them at its centre. Positions are in the tab's
// coordinates. Message thread.
class LaneStroke final
{
public:
    struct Geometry
    {
        float firstCellX = 0.0f;
        float cellPitch = 40.0f;
    };

    struct Point
    {
        int column = 0;
        float y = 0.0f;
    };

    explicit LaneStroke (Geometry cellGeometry)
        : geometry (cellGeometry) {}

    // The lane column under x; the last column beyond the right end.
    int columnAt (float x) const noexcept;

    // The columns to set, in order, for a new position; the first call of a
    // stroke sets only the column under the press.
    std::vector<Point> moveTo (juce::Point<float> position, bool first);

private:
    float columnCentre (int column) const noexcept;

    Geometry geometry;
    juce::Point<float> last;
    int lastColumn = -1;
};
