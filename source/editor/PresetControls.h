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

    void selectPrevious();
    void selectNext();

    bool selectedIsUserPreset() const;
    // Takes the box's selection as the selected preset and sets the
    // Save/Edit text, without loading anything.
    void updateSelectionState();
    const juce::String& getSelectedPresetId() const noexcept { return selectedPresetId; }

    // Set when the last preset loaded from the box was a user preset; held
    // by the processor so the panel reopens on the same tab in a new window.
    bool& lastPresetWasUser;

    juce::Label presetsLabel { "presetsLabel", "Presets" };
    PresetComboBox presetBox;
    juce::TextButton previousButton { "<" }, nextButton { ">" };
    juce::TextButton saveButton { "Save" };

private:
    void loadSelected();

    // Shows a load's message a moment after the load; stops with the
    // header, so nothing is left pending when the window closes.
    class DelayedMessage final : private juce::Timer
    {
    public:
        explicit DelayedMessage (const ShowMessage& showToUse) : show (showToUse) {}

        void showAfter (const juce::String& textToShow, int delayMs)
        {
            text = textToShow;
            startTimer (delayMs);
        }

    private:
        void timerCallback() override
        {
            stopTimer();
            show (text, {});
        }

        const ShowMessage& show;
        juce::String text;
    };

    EditorServices& services;
    juce::String selectedPresetId;
    ShowMessage showMessage;
    DelayedMessage loadedMessage { showMessage };

    JUCE_DECLARE_NON_COPYABLE (PresetControls)
};
