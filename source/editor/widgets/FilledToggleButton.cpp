#include "editor/widgets/FilledToggleButton.h"

#include "editor/theme/ThemePalette.h"

void FilledToggleButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    const auto& p = ThemePalette::of (*this);
    const auto area = getLocalBounds().toFloat().reduced (1.0f);

    if (getToggleState())
    {
        g.setColour (p.accent);
        g.fillRoundedRectangle (area, 3.0f);
    }
    else if (highlighted)
    {
        g.setColour (p.control.withAlpha (0.6f));
        g.fillRoundedRectangle (area, 3.0f);
    }

    g.setColour (highlighted ? p.text.withAlpha (0.85f) : p.outline);
    g.drawRoundedRectangle (area, 3.0f, 1.0f);
}
