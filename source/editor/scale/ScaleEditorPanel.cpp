#include "editor/scale/ScaleEditorPanel.h"

#include "editor/EditorServices.h"
#include "editor/theme/Metrics.h"
#include "editor/theme/PwkLookAndFeel.h"
#include "engine/Scales.h"
#include "model/ParameterIds.h"

ScaleEditorPanel::ScaleEditorPanel (EditorServices& editorServices)
    : services (editorServices)
{
    setWantsKeyboardFocus (true);
    setTitle ("Scale editor");
    setHelpText ("Click a note to add it to the scale or take it out. The root always stays in.");
    lastPainted = readShown();
}

ScaleEditorPanel::~ScaleEditorPanel() = default;

ScaleEditorPanel::Shown ScaleEditorPanel::readShown() const
{
    auto& song = services.context().song;
    Shown shown;
    shown.scaleIndex = juce::jlimit (0, ScaleIndex::numChoices - 1, song.intValue (ParamIds::scale));
    shown.mask = currentScaleInfo (shown.scaleIndex, song.customScale()).mask;
    shown.rootPitchClass = juce::jmax (0, rootPitchClassForChoice (song.intValue (ParamIds::root)));
    return shown;
}

void ScaleEditorPanel::setAnchor (juce::Rectangle<int> anchorBounds, int maximumBottom)
{
    anchor = anchorBounds;
    maxBottom = maximumBottom;
    resized();
}

void ScaleEditorPanel::resized()
{
    // Never wider than the view it lies in.
    const auto viewWidth = getParentComponent() != nullptr ? juce::jmin (getWidth(), getParentWidth() - getX()) : getWidth();
    layout = viewWidth < ScaleEditorLayout::sheetWidth ? ScaleEditorLayout::sheet (viewWidth, anchor)
                                                       : ScaleEditorLayout::compute (viewWidth, anchor, maxBottom);
}

juce::String ScaleEditorPanel::getTitleText() const
{
    const auto count = buildScale (readShown().mask).noteCount;
    auto* parameter = services.context().parameters.getParameter (ParamIds::scale);
    const auto name = parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String();
    return name + ", " + juce::String (count) + (count == 1 ? " note" : " notes");
}

juce::String ScaleEditorPanel::getCellLabel (int cell) const
{
    return noteName (readShown().rootPitchClass + cell);
}

int ScaleEditorPanel::getDegreeNumber (int cell) const
{
    const auto mask = readShown().mask;

    if ((mask & (1 << cell)) == 0)
        return 0;

    auto degree = 0;

    for (int i = 0; i <= cell; ++i)
        if ((mask & (1 << i)) != 0)
            ++degree;

    return degree;
}

void ScaleEditorPanel::toggle (int cell)
{
    if (cell == 0)
    {
        services.postMessage ("Root note", "scale.custom-root");
        return;
    }

    auto& song = services.context().song;
    const auto shown = readShown();
    song.setCustomScale (shown.mask ^ (1 << cell));

    if (shown.scaleIndex != ScaleIndex::custom)
    {
        if (auto* parameter = services.context().parameters.getParameter (ParamIds::scale))
        {
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) ScaleIndex::custom));
            parameter->endChangeGesture();
        }
    }

    const auto now = readShown();
    services.postMessage ("Custom scale: " + scaleNoteNames (buildScale (now.mask), now.rootPitchClass),
                          "action.edit_scale");
    repaint (layout.panel);
}

void ScaleEditorPanel::tick()
{
    // The panel covers the whole view but draws only its card.
    if (readShown() != lastPainted)
        repaint (layout.panel);
}

void ScaleEditorPanel::paint (juce::Graphics& g)
{
    const auto& p = ThemePalette::of (*this);
    lastPainted = readShown();

    const auto card = layout.panel.toFloat();
    g.setColour (p.panel);
    g.fillRoundedRectangle (card, Metrics::panelCorner);
    g.setColour (p.border);
    g.drawRoundedRectangle (card.reduced (0.5f), Metrics::panelCorner, 1.0f);

    g.setColour (p.text);
    g.setFont (PwkLookAndFeel::uiFont (Metrics::textHeight, juce::Font::bold));
    g.drawText (getTitleText(), layout.title, juce::Justification::centredLeft, true);

    auto degree = 0;

    for (int cell = 0; cell < ScaleEditorLayout::cellCount; ++cell)
    {
        const auto inScale = (lastPainted.mask & (1 << cell)) != 0;
        paintCell (g, cell, inScale ? ++degree : 0);
    }
}

void ScaleEditorPanel::paintCell (juce::Graphics& g, int cell, int degree) const
{
    const auto& p = ThemePalette::of (*this);
    const auto bounds = layout.cellBounds (cell).toFloat();
    auto fill = cell == 0 ? p.yellow : (degree > 0 ? p.orange : p.inset);

    if (cell == hoveredCell && cell != 0)
        fill = ThemePalette::hovered (fill);

    g.setColour (fill);
    g.fillRoundedRectangle (bounds, Metrics::tileCorner);
    g.setColour (p.outline.withAlpha (0.4f));
    g.drawRoundedRectangle (bounds.reduced (0.5f), Metrics::tileCorner, 1.0f);

    const auto name = noteName (lastPainted.rootPitchClass + cell);

    if (degree == 0)
    {
        g.setColour (p.hintText());
        g.setFont (PwkLookAndFeel::uiFont (Metrics::keyTextHeight));
        g.drawText (name, bounds, juce::Justification::centred, false);
        return;
    }

    auto area = bounds;
    g.setColour (p.litText);
    g.setFont (PwkLookAndFeel::uiFont (Metrics::keyTextHeight, juce::Font::bold));
    g.drawText (name, area.removeFromTop (bounds.getHeight() * 0.6f), juce::Justification::centredBottom, false);
    g.setFont (PwkLookAndFeel::uiFont (Metrics::smallestTextHeight));
    g.drawText (juce::String (degree), area, juce::Justification::centredTop, false);
}

void ScaleEditorPanel::mouseDown (const juce::MouseEvent& event)
{
    const auto position = event.getPosition();

    if (! layout.panel.contains (position))
    {
        if (onClose != nullptr)
            onClose();

        return;
    }

    if (const auto cell = layout.cellAt (position); cell >= 0)
        toggle (cell);
}

void ScaleEditorPanel::setHoveredCell (int cell)
{
    if (cell == hoveredCell)
        return;

    const auto repaintCell = [this] (int c) {
        if (c >= 0)
            repaint (layout.cellBounds (c));
    };

    repaintCell (hoveredCell);
    hoveredCell = cell;
    repaintCell (hoveredCell);
}

void ScaleEditorPanel::mouseMove (const juce::MouseEvent& event)
{
    setHoveredCell (layout.cellAt (event.getPosition()));
}

void ScaleEditorPanel::mouseExit (const juce::MouseEvent&)
{
    setHoveredCell (-1);
}

bool ScaleEditorPanel::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey || key == juce::KeyPress::returnKey)
    {
        if (onClose != nullptr)
            onClose();

        return true;
    }

    return false;
}
