#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// An empty page standing in for a tab whose screen is not in the window yet.
class PlaceholderTab final : public juce::Component
{
public:
    void applyTheme() {}
};
