#include "editor/arranger/MidiDragButton.h"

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
    const auto alpha = isEnabled() ? 1.0f : 0.5f;

    g.setColour ((looksHovered() ? palette.accent : palette.panel).withMultipliedAlpha (alpha));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (palette.text.withAlpha (0.6f * alpha));
    g.drawRoundedRectangle (area, 6.0f, 1.0f);

    const auto fontHeight = getHeight() >= 20 ? juce::jmin (14.0f, (float) getHeight() - 10.0f) : 10.0f;
    g.setColour (palette.text.withMultipliedAlpha (alpha));
    g.setFont (fontHeight);
    g.drawText ("Drag MIDI", getLocalBounds(), juce::Justification::centred, false);
}
