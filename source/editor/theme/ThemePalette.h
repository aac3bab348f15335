#pragma once

#include <juce_graphics/juce_graphics.h>

namespace juce
{
class Component;
} // namespace juce

// The fourteen colours of one theme. Every custom painter reads the palette
// of its own window at paint time, so a theme switch needs only a repaint
// and two instances in one host each paint in their own theme.
struct ThemePalette
{
    bool isDark = false;
    juce::Colour background, panel, border, outline, control, inset, litText, accent, text;
    juce::Colour green, purple, yellow, blue, orange;

    static const ThemePalette& dark() noexcept;
    static const ThemePalette& light() noexcept;

    // Message thread: the palette of the window the component is in, held by
    // the window's look and feel; Light for a component outside a window.
    static const ThemePalette& of (const juce::Component& component) noexcept;

    // Choice index 1 of the `theme` parameter is Dark; anything else Light.
    static const ThemePalette& forThemeIndex (int index) noexcept;
};
