#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace juce
{
class Component;
} // namespace juce

// Every colour of one theme. Every custom painter reads the palette
// of its own window at paint time, so a theme switch needs only a repaint
// and two instances in one host each paint in their own theme.
struct ThemePalette
{
    static constexpr int rollOctaveCount = 7;

    bool isDark = false;
    juce::Colour background, panel, border, outline, control, inset, litText, accent, text;
    juce::Colour green, purple, yellow, blue, orange;
    // A knob set to a value that empties something, and a destructive
    // button's text.
    juce::Colour danger;
    // The edge round cells, scene buttons and tie tails; painted translucent.
    juce::Colour cellEdge;
    juce::Colour menuHighlightText;
    // The marker number on a roll flag.
    juce::Colour flagText;
    // The roll's notes: the first bass note, the other bass notes, and the
    // rest by octave from C2 upwards.
    juce::Colour rollFirstBass, rollOtherBass;
    std::array<juce::Colour, rollOctaveCount> rollOctaves;

    static const ThemePalette& dark() noexcept;
    static const ThemePalette& light() noexcept;

    // Message thread: the palette of the window the component is in, held by
    // the window's look and feel; Light for a component outside a window.
    static const ThemePalette& of (const juce::Component& component) noexcept;

    // Choice index 1 of the `theme` parameter is Dark; anything else Light.
    static const ThemePalette& forThemeIndex (int index) noexcept;
};
