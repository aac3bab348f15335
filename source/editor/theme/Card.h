#pragma once

#include "editor/theme/ThemePalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The window's cards (header, footer, the tabs' groups): a rounded panel
// outlined in the palette's border colour.
void paintCard (juce::Graphics& g, juce::Rectangle<float> area, const ThemePalette& palette);
