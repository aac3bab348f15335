#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's cards (header, footer, the tabs' groups): a rounded panel
// outlined in the border colour of the current palette.
void paintCard (juce::Graphics& g, juce::Rectangle<float> area);
