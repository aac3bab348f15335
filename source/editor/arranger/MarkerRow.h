#pragma once

#include "editor/arranger/MarkerEditor.h"

class ActionEntryRow;

// One marker's block in the marker editor: a line per action.
class MarkerEditor::MarkerRow final : public juce::Component
{
public:
    MarkerRow (MarkerEditor& editor, int slot);
    ~MarkerRow() override;

    int getSlot() const noexcept { return slot; }
    // Each line in two rows on a narrow editor.
    int getPreferredHeight (int width) const noexcept;
    int getNumLines() const noexcept { return lines.size(); }
    ActionEntryRow* getLine (int index) const noexcept { return lines[index]; }

    // Reloads every line's controls from the model.
    void refresh();
    void applyTheme();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const int slot;
    juce::OwnedArray<ActionEntryRow> lines;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MarkerRow)
};
