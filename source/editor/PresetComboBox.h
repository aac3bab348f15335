#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The header's preset box. Its popup is whatever onPopupRequested opens (the
// preset panel); without a handler it shows the ordinary menu.
class PresetComboBox final : public juce::ComboBox
{
public:
    PresetComboBox();

    std::function<void()> onPopupRequested;

    void showPopup() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetComboBox)
};
