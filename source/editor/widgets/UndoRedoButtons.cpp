#include "editor/widgets/UndoRedoButtons.h"

#include "editor/EditorServices.h"
#include "editor/InfoDescriptions.h"
#include "editor/theme/Metrics.h"
#include "editor/theme/ThemePalette.h"

UndoRedoButtons::ArrowButton::ArrowButton (bool isUndoArrow)
    : juce::Button (isUndoArrow ? "Undo" : "Redo"), isUndo (isUndoArrow)
{
}

void UndoRedoButtons::ArrowButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    getLookAndFeel().drawButtonBackground (g, *this, findColour (juce::TextButton::buttonColourId), highlighted, down);

    juce::Path arrow;
    arrow.startNewSubPath (0.06f, 0.36f);
    arrow.lineTo (0.62f, 0.36f);
    arrow.addCentredArc (0.62f, 0.61f, 0.25f, 0.25f, 0.0f, 0.0f, juce::MathConstants<float>::pi);
    arrow.lineTo (0.34f, 0.86f);
    arrow.startNewSubPath (0.30f, 0.12f);
    arrow.lineTo (0.06f, 0.36f);
    arrow.lineTo (0.30f, 0.60f);

    auto transform = juce::AffineTransform();

    if (! isUndo)
        transform = juce::AffineTransform (-1.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);

    const auto size = 13.0f;
    const auto centre = getLocalBounds().toFloat().getCentre();
    transform = transform.scaled (size).translated (centre.x - size / 2.0f, centre.y - size / 2.0f);
    arrow.applyTransform (transform);

    g.setColour (findColour (juce::TextButton::textColourOffId).withMultipliedAlpha (ThemePalette::enabledAlpha (isEnabled())));
    g.strokePath (arrow, juce::PathStrokeType (1.6f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

UndoRedoButtons::UndoRedoButtons (EditorServices& editorServices)
    : services (editorServices)
{
    undoButton.setTitle ("Undo");
    undoButton.setHelpText (describe ("action.undo"));
    redoButton.setTitle ("Redo");
    redoButton.setHelpText (describe ("action.redo"));
    undoButton.onClick = [this] { services.undo(); };
    redoButton.onClick = [this] { services.redo(); };
    addAndMakeVisible (undoButton);
    addAndMakeVisible (redoButton);
    refreshEnablement();
}

void UndoRedoButtons::resized()
{
    const auto size = Metrics::controlHeight;
    const auto y = (getHeight() - size) / 2;
    const auto undoWidth = juce::jmin (size, getWidth());
    undoButton.setBounds (0, y, undoWidth, size);
    redoButton.setBounds (undoWidth + 4, y, juce::jlimit (0, size, getWidth() - undoWidth - 4), size);
}

void UndoRedoButtons::refreshEnablement()
{
    const auto& history = services.context().history;
    undoButton.setEnabled (history.canUndo());
    redoButton.setEnabled (history.canRedo());
}
