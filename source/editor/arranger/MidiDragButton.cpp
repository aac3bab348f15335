#include "editor/arranger/MidiDragButton.h"

#include "editor/theme/Metrics.h"
#include "editor/theme/ThemePalette.h"

ArpRollView::MidiDragButton::MidiDragButton()
{
    setTitle ("Drag MIDI");
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void ArpRollView::MidiDragButton::mouseEnter (const juce::MouseEvent&) { repaint(); }

void ArpRollView::MidiDragButton::mouseExit (const juce::MouseEvent&) { repaint(); }

void ArpRollView::MidiDragButton::mouseDown (const juce::MouseEvent&)
{
    dragStarted = false;
    repaint();
}

void ArpRollView::MidiDragButton::mouseDrag (const juce::MouseEvent& event)
{
    if (dragStarted || event.getDistanceFromDragStart() <= dragThreshold)
        return;

    dragStarted = true;

    if (onDragStarted != nullptr)
        onDragStarted();
}

void ArpRollView::MidiDragButton::mouseUp (const juce::MouseEvent& event)
{
    if (! dragStarted && getLocalBounds().contains (event.getPosition()) && onClickedWithoutDrag != nullptr)
        onClickedWithoutDrag();

    repaint();
}

void ArpRollView::MidiDragButton::paint (juce::Graphics& g)
{
    const auto& palette = ThemePalette::of (*this);
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    // Drawn at half strength while the arranger is off, like the other buttons.
    const auto alpha = ThemePalette::enabledAlpha (isEnabled());

    g.setColour ((looksHovered() ? palette.accent : palette.panel).withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (area, Metrics::controlCorner);
    g.setColour (palette.text.withAlpha (0.6f * alpha));
    g.drawRoundedRectangle (area, Metrics::controlCorner, 1.0f);

    const auto fontHeight = getHeight() >= 20 ? juce::jmin (Metrics::dragTextHeight, (float) getHeight() - 10.0f)
                                              : Metrics::smallestTextHeight;
    g.setColour (palette.text.withMultipliedAlpha (alpha));
    g.setFont (fontHeight);
    g.drawText ("Drag MIDI", getLocalBounds(), juce::Justification::centred, false);
}
