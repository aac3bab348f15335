#include "editor/theme/Card.h"

#include "editor/theme/ThemePalette.h"

void paintCard (juce::Graphics& g, juce::Rectangle<float> area)
{
    constexpr float corner = 6.0f;
    const auto& palette = ThemePalette::current();
    g.setColour (palette.panel);
    g.fillRoundedRectangle (area, corner);
    g.setColour (palette.border);
    g.drawRoundedRectangle (area, corner, 1.0f);
}
