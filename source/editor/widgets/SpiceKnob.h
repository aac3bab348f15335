#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The Spice knob both tabs show: a rotary 0..1 in hundredths that takes its
// danger look (the look and feel's "dangerMode" flag) above the Spice
// threshold, whatever moved it.
class SpiceKnob final : public juce::Slider
{
public:
    SpiceKnob();

    void valueChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SpiceKnob)
};
