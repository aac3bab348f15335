#include "editor/arp/CcCellButton.h"

#include "editor/arp/LaneValue.h"
#include "editor/theme/Metrics.h"
#include "editor/theme/ThemePalette.h"

CcCellButton::CcCellButton (int columnIndex)
    : column (columnIndex)
{
    setWantsKeyboardFocus (false);
    setTitle ("Modulation step " + juce::String (columnIndex + 1));
}

void CcCellButton::setValue (int newValue)
{
    newValue = juce::jlimit (-1, 127, newValue);

    if (newValue != value)
    {
        value = newValue;
        repaint();
    }
}

void CcCellButton::setGhostValue (int newValue)
{
    newValue = juce::jlimit (-1, 127, newValue);

    if (newValue != ghostValue)
    {
        ghostValue = newValue;

        if (drawView)
            repaint();
    }
}

void CcCellButton::setActive (bool isActive)
{
    if (isActive != active)
    {
        active = isActive;
        repaint();
    }
}

void CcCellButton::setDrawView (bool isDrawView)
{
    if (isDrawView != drawView)
    {
        drawView = isDrawView;
        repaint();
    }
}

void CcCellButton::setValueFromY (float localY)
{
    const auto newValue = laneValueFromY (localY, (float) getHeight(), drawView);

    if (newValue == value)
        return;

    value = newValue;
    repaint();

    if (onValueChange != nullptr)
        onValueChange (*this, value);
}

float CcCellButton::yForValue (int laneValue) const noexcept
{
    const auto h = juce::jmax (1.0f, (float) getHeight());
    const auto usable = h - laneClearZoneHeight (h, drawView);
    return usable - usable * (float) laneValue / 127.0f;
}

void CcCellButton::paint (juce::Graphics& g)
{
    const auto& palette = ThemePalette::of (*this);
    const auto bounds = getLocalBounds().toFloat();
    const auto area = bounds.reduced (1.5f);
    const auto h = juce::jmax (1.0f, bounds.getHeight());
    const auto usable = h - laneClearZoneHeight (h, drawView);

    auto background = palette.inset;

    if (! active)
        background = ThemePalette::inactive (background);

    g.setColour (background);
    g.fillRoundedRectangle (area, Metrics::cellCorner);

    {
        juce::Graphics::ScopedSaveState clip (g);
        g.reduceClipRegion (area.toNearestInt());
        paintContent (g, area, usable, h);
    }

    g.setColour (palette.cellOutline (active));
    g.drawRoundedRectangle (area, Metrics::cellCorner, 1.0f);
}

void CcCellButton::paintContent (juce::Graphics& g, juce::Rectangle<float> area,
                                 float usable, float h) const
{
    const auto& palette = ThemePalette::of (*this);

    for (const auto fraction : { 0.25f, 0.5f, 0.75f })
    {
        g.setColour (palette.text.withAlpha (juce::approximatelyEqual (fraction, 0.5f) ? 0.16f : 0.08f));
        const auto y = usable * (1.0f - fraction);
        g.drawHorizontalLine (juce::roundToInt (y), area.getX(), area.getRight());
    }

    // Diagonal hatching marks the clear zone, stronger while the step is empty.
    g.setColour (palette.text.withAlpha (value < 0 ? 0.45f : 0.12f));
    const juce::Rectangle<float> zone { area.getX(), usable, area.getWidth(),
                                        h - usable };

    {
        juce::Graphics::ScopedSaveState zoneClip (g);
        g.reduceClipRegion (zone.toNearestInt());

        for (auto x = zone.getX() - zone.getHeight(); x < zone.getRight();
             x += 5.0f)
            g.drawLine (x, zone.getBottom(), x + zone.getHeight(), zone.getY(), 1.0f);
    }

    if (value >= 0)
    {
        const auto top = yForValue (value);
        g.setColour (palette.blue);
        g.fillRect (juce::Rectangle<float>::leftTopRightBottom (
            area.getX(), top, area.getRight(), usable));
    }

    if (drawView && ghostValue >= 0)
    {
        g.setColour (palette.text.withAlpha (0.55f));
        g.fillRect (juce::Rectangle<float> (area.getX(), yForValue (ghostValue) - 1.0f,
                                            area.getWidth(), 2.0f));
    }
}

juce::Point<float> CcCellButton::inParent (const juce::MouseEvent& e) const
{
    if (auto* parent = getParentComponent())
        return e.getEventRelativeTo (parent).position;

    return e.position;
}

void CcCellButton::mouseDown (const juce::MouseEvent& e)
{
    dragging = false;
    setValueFromY (e.position.y);
}

void CcCellButton::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging)
    {
        if (e.getDistanceFromDragStart() <= 2)
            return;

        dragging = true;

        if (onLineDraw != nullptr)
            onLineDraw (inParent (e.withNewPosition (e.mouseDownPosition)), true);
    }

    if (onLineDraw != nullptr)
        onLineDraw (inParent (e), false);
}
