#include "editor/arp/LaneValue.h"

#include <juce_core/juce_core.h>

float laneClearZoneHeight (float cellHeight, bool drawView) noexcept
{
    const auto h = juce::jmax (1.0f, cellHeight);
    return drawView ? juce::jmax (10.0f, h / 10.0f) : juce::jmax (3.0f, h / 8.0f);
}

int laneValueFromY (float y, float cellHeight, bool drawView) noexcept
{
    const auto h = juce::jmax (1.0f, cellHeight);
    const auto usable = h - laneClearZoneHeight (h, drawView);

    if (usable <= 0.0f || y >= usable)
        return -1;

    return juce::roundToInt (juce::jlimit (0.0f, 1.0f, (usable - y) / usable) * 127.0f);
}
