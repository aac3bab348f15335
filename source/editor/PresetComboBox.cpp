#include "editor/PresetComboBox.h"

PresetComboBox::PresetComboBox()
    : juce::ComboBox ("presets")
{
    setTextWhenNothingSelected ("Preset");
    setTextWhenNoChoicesAvailable ("Preset");
}

void PresetComboBox::showPopup()
{
    if (onPopupRequested == nullptr)
    {
        juce::ComboBox::showPopup();
        return;
    }

    // The box counts as open until told otherwise; the panel is its popup.
    hidePopup();
    onPopupRequested();
}
