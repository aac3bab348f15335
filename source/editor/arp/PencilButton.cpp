#include "editor/arp/PencilButton.h"

#include "editor/theme/Metrics.h"
#include "editor/theme/PwkLookAndFeel.h"

PencilButton::PencilButton()
    : juce::Button ("Draw view")
{
    setClickingTogglesState (false);
}

void PencilButton::setLane (int laneIndex)
{
    if (laneIndex != lane)
    {
        lane = laneIndex;
        repaint();
    }
}

void PencilButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto on = getToggleState();
    const auto base = findColour (on ? juce::TextButton::buttonOnColourId
                                     : juce::TextButton::buttonColourId);
    getLookAndFeel().drawButtonBackground (g, *this, base, highlighted, down);

    if (on)
    {
        g.setColour (base.contrasting());
        g.setFont (PwkLookAndFeel::uiFont (Metrics::textHeight, juce::Font::bold));
        g.drawText (juce::String (lane + 1), getLocalBounds(),
                    juce::Justification::centred, false);
        return;
    }

    // A pencil drawn diagonally in a unit square, tip at the bottom left.
    juce::Path pencil;
    pencil.startNewSubPath (0.22f, 0.78f);
    pencil.lineTo (0.30f, 0.56f);
    pencil.lineTo (0.66f, 0.20f);
    pencil.lineTo (0.80f, 0.34f);
    pencil.lineTo (0.44f, 0.70f);
    pencil.closeSubPath();
    pencil.startNewSubPath (0.30f, 0.56f);
    pencil.lineTo (0.44f, 0.70f);
    pencil.startNewSubPath (0.58f, 0.28f);
    pencil.lineTo (0.72f, 0.42f);

    const auto size = (float) juce::jmin (getWidth(), getHeight());
    pencil.applyTransform (juce::AffineTransform::scale (size).translated (
        ((float) getWidth() - size) / 2.0f, ((float) getHeight() - size) / 2.0f));
    g.setColour (findColour (juce::TextButton::textColourOffId));
    g.strokePath (pencil, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved,
                                                juce::PathStrokeType::rounded));
}
