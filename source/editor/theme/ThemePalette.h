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

    // A label beside a control: a grid row's name, a knob's caption.
    juce::Colour labelText() const noexcept;
    // Text that reads as secondary to the values: the header's captions, the
    // info bar, a dialog's message and field names.
    juce::Colour secondaryText() const noexcept;
    // Text that is only a hint: the roll's row and bar numbers, a key out of
    // the scale, an empty list's note.
    juce::Colour hintText() const noexcept;
    // The playhead's glow and selected text.
    juce::Colour highlight() const noexcept;
    // The edge of a cell or scene button; fainter on a cell out of use.
    juce::Colour cellOutline (bool isActive = true) const noexcept;

    // A cell's or key's fill while pressed, while hovered, and while out of
    // use (the row or lane does not play).
    static juce::Colour pressed (juce::Colour fill) noexcept;
    static juce::Colour hovered (juce::Colour fill) noexcept;
    static juce::Colour inactive (juce::Colour fill) noexcept;
    // A disabled control is drawn at half strength.
    static float enabledAlpha (bool isEnabled) noexcept;

    static const ThemePalette& dark() noexcept;
    static const ThemePalette& light() noexcept;

    // Message thread: the palette of the window the component is in, held by
    // the window's look and feel; Light for a component outside a window.
    static const ThemePalette& of (const juce::Component& component) noexcept;

    // Choice index 1 of the `theme` parameter is Dark; anything else Light.
    static const ThemePalette& forThemeIndex (int index) noexcept;
};
