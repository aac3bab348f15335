#pragma once

#include <juce_graphics/juce_graphics.h>

// The fourteen colours of one theme. Every custom painter reads the current
// palette at paint time, so a theme switch needs only a repaint.
struct ThemePalette
{
    bool isDark = false;
    juce::Colour background, panel, border, outline, control, inset, litText, accent, text;
    juce::Colour green, purple, yellow, blue, orange;

    static const ThemePalette& dark() noexcept;
    static const ThemePalette& light() noexcept;

    // Message thread: the palette every painter reads.
    static const ThemePalette& current() noexcept;
    static void setCurrent (const ThemePalette& palette) noexcept;

    // Choice index 1 of the `theme` parameter is Dark; anything else Light.
    static const ThemePalette& forThemeIndex (int index) noexcept;
};
