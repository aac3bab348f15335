#pragma once

// Sizes shared by the screens' toolbars and control rows, so the header,
// the tabs' toolbars and their buttons line up with one another, and the
// corners and text heights every painter draws with.
namespace Metrics
{
// Left and right inset of the first and last control of a toolbar or a
// card.
inline constexpr int contentMargin = 22;
// Top of a toolbar's buttons and menus.
inline constexpr int toolbarControlY = 15;
// Top and height of a toolbar's knobs and labels, centred on its buttons.
inline constexpr int toolbarLabelY = 12;
inline constexpr int toolbarLabelHeight = 32;
// Height of every button, menu and stepper.
inline constexpr int controlHeight = 26;
// A screen narrower than this, as on a phone, lays out in one column with
// controls a finger can hit.
inline constexpr int narrowWidth = 600;

// Corner radii, from the largest surfaces down to the smallest marks.
// A floating panel or dialog: the scale editor, the preset list.
inline constexpr float panelCorner = 8.0f;
// Buttons, menus, steppers, tabs and the cards round a tab's controls.
inline constexpr float controlCorner = 6.0f;
// The playhead's glow over a column or scene.
inline constexpr float glowCorner = 5.0f;
// A scale key, a list row's highlight.
inline constexpr float tileCorner = 4.0f;
// A grid cell, a scene button, a toggle, a tie's tail.
inline constexpr float cellCorner = 3.0f;
// A note in the roll.
inline constexpr float noteCorner = 2.0f;

// Text heights.
// A dialog's title.
inline constexpr float titleTextHeight = 17.0f;
// Buttons, menus, tabs, labels and running text.
inline constexpr float textHeight = 15.0f;
// The roll's MIDI drag button at its tallest.
inline constexpr float dragTextHeight = 14.0f;
// A note name on a scale key.
inline constexpr float keyTextHeight = 13.0f;
// The length on a wrapped tie's card.
inline constexpr float badgeTextHeight = 12.0f;
// A cell's value, a scene's number, the roll's row labels and flags.
inline constexpr float smallTextHeight = 11.0f;
// A scale key's degree; the MIDI drag button on a short toolbar.
inline constexpr float smallestTextHeight = 10.0f;
} // namespace Metrics
