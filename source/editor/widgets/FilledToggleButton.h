#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A square toggle drawn as a filled box: accent when on, no text, no tick.
class FilledToggleButton final : public juce::ToggleButton
{
public:
    using juce::ToggleButton::ToggleButton;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilledToggleButton)
};
