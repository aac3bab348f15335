#include "editor/widgets/FilledToggleButton.h"

#include "editor/theme/Metrics.h"
#include "editor/theme/ThemePalette.h"

void FilledToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto& p = ThemePalette::of (*this);
    const auto area = getLocalBounds().toFloat().reduced (1.0f);

    if (getToggleState())
    {
        g.setColour (p.accent);
        g.fillRoundedRectangle (area, Metrics::cellCorner);
    }
    else if (highlighted)
    {
        g.setColour (p.control.withAlpha (0.6f));
        g.fillRoundedRectangle (area, Metrics::cellCorner);
    }

    g.setColour (highlighted ? p.secondaryText() : p.outline);
    g.drawRoundedRectangle (area, Metrics::cellCorner, 1.0f);
}
