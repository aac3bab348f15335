#include "editor/arp/SceneButton.h"

#include "editor/theme/Metrics.h"
#include "editor/theme/PwkLookAndFeel.h"
#include "editor/theme/ThemePalette.h"

SceneButton::SceneButton (int sceneIndex)
    : juce::Button ("Scene " + juce::String (sceneIndex + 1)), index (sceneIndex)
{
    setClickingTogglesState (false);
    setWantsKeyboardFocus (false);
}

void SceneButton::setSelected (bool isSelected)
{
    if (isSelected != selected)
    {
        selected = isSelected;
        repaint();
    }
}

void SceneButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& palette = ThemePalette::of (*this);
    auto fill = selected ? palette.accent : palette.inset;

    if (down)
        fill = ThemePalette::pressed (fill);
    else if (highlighted)
        fill = ThemePalette::hovered (fill);

    const auto area = getLocalBounds().toFloat().reduced (1.5f);
    g.setColour (fill);
    g.fillRoundedRectangle (area, Metrics::cellCorner);
    g.setColour (palette.cellOutline());
    g.drawRoundedRectangle (area, Metrics::cellCorner, 1.0f);

    g.setColour (selected ? palette.litText : palette.text);
    g.setFont (PwkLookAndFeel::uiFont (Metrics::smallTextHeight, juce::Font::bold));
    g.drawText (juce::String (index + 1), getLocalBounds(),
                juce::Justification::centred, false);
}

void SceneButton::clicked()
{
    if (onSceneClick != nullptr)
        onSceneClick (index);
}
