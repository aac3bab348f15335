#include "editor/theme/Card.h"

#include "editor/theme/Metrics.h"

void paintCard (juce::Graphics& g, juce::Rectangle<float> area, const ThemePalette& palette)
{
    g.setColour (palette.panel);
    g.fillRoundedRectangle (area, Metrics::controlCorner);
    g.setColour (palette.border);
    g.drawRoundedRectangle (area, Metrics::controlCorner, 1.0f);
}
