#pragma once

#include "editor/PresetComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class EditorServices;

// The header's preset row: label, box, "<" and ">", and the Save/Edit
// button. Loads the preset picked in the box and keeps the selection across
// refreshes of the list. Message thread.
class PresetControls final
{
public:
    using ShowMessage = std::function<void (const juce::String& text, const juce::String& key)>;

    // showMessage is the info bar's display step alone: the load has already
    // been announced to the edit history.
    PresetControls (EditorServices& services, ShowMessage showMessage);
    ~PresetControls();

    void addTo (juce::Component& parent);

    // Refills the box from the library, keeping the selection by id (or by
    // name when the id is gone), and updates the Save/Edit text.
    void refreshPresetBox();

    // Loads are ignored until the header has finished building.
    void setReady() noexcept { ready = true; }

    void selectPrevious();
    void selectNext();

    bool selectedIsUserPreset() const;
    // Takes the box's selection as the selected preset and sets the
    // Save/Edit text, without loading anything.
    void updateSelectionState();
    const juce::String& getSelectedPresetId() const noexcept { return selectedPresetId; }

    // Set when the last preset loaded from the box was a user preset.
    bool lastPresetWasUser = false;

    juce::Label presetsLabel { "presetsLabel", "Presets" };
    PresetComboBox presetBox;
    juce::TextButton previousButton { "<" }, nextButton { ">" };
    juce::TextButton saveButton { "Save" };

private:
    void loadSelected();

    EditorServices& services;
    juce::String selectedPresetId;
    bool ready = false;
    ShowMessage showMessage;

    JUCE_DECLARE_NON_COPYABLE (PresetControls)
};
