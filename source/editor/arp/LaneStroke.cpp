#include "editor/arp/LaneStroke.h"

#include <cmath>

int LaneStroke::columnAt (float x) const noexcept
{
    const auto pitch = juce::jmax (1.0f, geometry.cellPitch);
    return juce::jlimit (0, gridColumns - 1, (int) std::floor ((x - geometry.firstCellX) / pitch));
}

float LaneStroke::columnCentre (int column) const noexcept
{
    return geometry.firstCellX + geometry.cellPitch * ((float) column + 0.5f);
}

std::vector<LaneStroke::Point> LaneStroke::moveTo (juce::Point<float> position, bool first)
{
    std::vector<Point> points;
    const auto column = columnAt (position.x);

    if (! first && lastColumn >= 0 && std::abs (column - lastColumn) > 1)
    {
        const auto direction = column > lastColumn ? 1 : -1;
        const auto dx = position.x - last.x;

        for (int skipped = lastColumn + direction; skipped != column; skipped += direction)
        {
            const auto t = std::abs (dx) > 0.0f ? juce::jlimit (0.0f, 1.0f, (columnCentre (skipped) - last.x) / dx) : 0.0f;
            points.push_back ({ skipped, last.y + (position.y - last.y) * t });
        }
    }

    points.push_back ({ column, position.y });
    last = position;
    lastColumn = column;
    return points;
}
