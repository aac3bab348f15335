/*
 * Stacks one line component per action of a marker and passes refreshes and theme changes on to
 * them. The lines are created once, in the constructor, so a change in the number of actions needs
 * a new row, which the editor's rebuild supplies.
 */
#include "editor/arranger/MarkerRow.h"

#include "editor/arranger/ActionEntryRow.h"
#include "editor/theme/ThemePalette.h"
#include "model/SongModel.h"

MarkerEditor::MarkerRow::MarkerRow (MarkerEditor& editor, int slotToShow)
    : slot (slotToShow)
{
    const auto& marker = editor.getSong().markers()[(size_t) slot];
    const auto count = (int) marker.actions.size();
    // Fixed for the life of the row and shared by its lines.
    const auto canAdd = count < maxMarkerActions;

    for (int i = 0; i < count; ++i)
        addAndMakeVisible (lines.add (new ActionEntryRow (slot, i, i == 0, canAdd, editor.getSong(), editor)));
}

MarkerEditor::MarkerRow::~MarkerRow() = default;

int MarkerEditor::MarkerRow::getPreferredHeight (int width) const noexcept
{
    // A marker without actions still takes up one line. Three actions at width 480 need 3 * 60 =
    // 180 pixels.
    return MarkerEditor::lineHeightFor (width) * juce::jmax (1, lines.size());
}

void MarkerEditor::MarkerRow::refresh()
{
    for (auto* line : lines)
        line->refreshRow();
}

void MarkerEditor::MarkerRow::applyTheme()
{
    for (auto* line : lines)
    {
        line->positionStepper.applyTheme();
        line->amountStepper.applyTheme();
    }
}

void MarkerEditor::MarkerRow::paint (juce::Graphics& g)
{
    g.setColour (ThemePalette::of (*this).border.withAlpha (0.4f));
    g.fillRect (0, getHeight() - 1, getWidth(), 1);
}

void MarkerEditor::MarkerRow::resized()
{
    // Must use the same line height as getPreferredHeight, or the lines would not fill the block.
    const auto height = MarkerEditor::lineHeightFor (getWidth());

    for (int i = 0; i < lines.size(); ++i)
        lines[i]->setBounds (0, i * height, getWidth(), height);
}
