#include "editor/theme/Card.h"

void paintCard (juce::Graphics& g, juce::Rectangle<float> area, const ThemePalette& palette)
{
    constexpr float corner = 6.0f;
    g.setColour (palette.panel);
    g.fillRoundedRectangle (area, corner);
    g.setColour (palette.border);
    g.drawRoundedRectangle (area, corner, 1.0f);
}
