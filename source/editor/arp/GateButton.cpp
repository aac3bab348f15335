#include "editor/arp/GateButton.h"

#include "editor/theme/Metrics.h"
#include "editor/theme/PwkLookAndFeel.h"
#include "editor/theme/ThemePalette.h"
#include "model/Scene.h"

GateButton::GateButton (int rowIndex, int columnIndex)
    : juce::Button ("Step " + juce::String (columnIndex + 1)), row (rowIndex), column (columnIndex)
{
    setClickingTogglesState (false);
    setWantsKeyboardFocus (false);
}

void GateButton::setCellValue (int value)
{
    if (value != cellValue)
    {
        cellValue = value;
        repaint();
    }
}

void GateButton::setActive (bool isActive)
{
    if (isActive != active)
    {
        active = isActive;
        repaint();
    }
}

juce::Colour GateButton::litColour (int row, const ThemePalette& palette)
{
    switch (row)
    {
        case GridRow::chord:
            return palette.purple;
        case GridRow::step:
            return palette.green;
        case GridRow::root:
            return palette.yellow;
        default:
            return palette.orange;
    }
}

juce::String GateButton::cellText (int row, int value)
{
    if (value == 0)
        return {};

    switch (row)
    {
        case GridRow::chord:
            return "C";
        case GridRow::root:
            return "R";
        case GridRow::step:
            return {};
        default:
            return value == 8 ? juce::String ("O")
                              : juce::String (value > 8 ? value - 1 : value);
    }
}

void GateButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto& palette = ThemePalette::of (*this);
    auto fill = cellValue != 0 ? litColour (row, palette) : palette.inset;

    if (down)
        fill = ThemePalette::pressed (fill);
    else if (highlighted)
        fill = ThemePalette::hovered (fill);

    if (! active)
        fill = ThemePalette::inactive (fill);

    const auto area = getLocalBounds().toFloat().reduced (1.5f);
    g.setColour (fill);
    g.fillRoundedRectangle (area, Metrics::cellCorner);
    g.setColour (palette.cellOutline (active));
    g.drawRoundedRectangle (area, Metrics::cellCorner, 1.0f);

    const auto label = cellText (row, cellValue);

    if (label.isNotEmpty())
    {
        g.setColour (active ? palette.litText : palette.litText.withAlpha (0.45f));
        g.setFont (PwkLookAndFeel::uiFont (Metrics::smallTextHeight, juce::Font::bold));
        g.drawText (label, getLocalBounds(), juce::Justification::centred, false);
    }
}

juce::Point<float> GateButton::inParent (const juce::MouseEvent& e) const
{
    if (auto* parent = getParentComponent())
        return e.getEventRelativeTo (parent).position;

    return e.position;
}

void GateButton::mouseDown (const juce::MouseEvent& e)
{
    dragged = false;
    juce::Button::mouseDown (e);

    if (onPress != nullptr)
        onPress (*this, inParent (e));
}

void GateButton::mouseDrag (const juce::MouseEvent& e)
{
    juce::Button::mouseDrag (e);

    if (onDrag != nullptr && onDrag (*this, inParent (e)))
        dragged = true;
}

void GateButton::mouseUp (const juce::MouseEvent& e)
{
    juce::Button::mouseUp (e);

    if (onRelease != nullptr)
        onRelease (*this);
}

void GateButton::clicked()
{
    if (! dragged && onCellClick != nullptr)
        onCellClick (*this);
}
