#pragma once

// Sizes shared by the screens' toolbars and control rows, so the header,
// the tabs' toolbars and their buttons line up with one another.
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
} // namespace Metrics
