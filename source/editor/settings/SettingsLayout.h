#pragma once

#include "editor/theme/Metrics.h"

#include <juce_graphics/juce_graphics.h>

#include <vector>

// The Settings tab's geometry: cards stacked from the top, and in each card
// columns of a caption above a control.
namespace SettingsLayout
{
inline constexpr int margin = 8;
inline constexpr int cardGap = 10;
inline constexpr int cardHeight = 116;
inline constexpr int columnGap = 10;
inline constexpr int columnWidth = 100;
inline constexpr int captionTop = 14;
inline constexpr int captionHeight = 18;

inline constexpr juce::Point<int> buttonSize { 100, Metrics::controlHeight };
inline constexpr juce::Point<int> toggleSize { 28, 24 };
inline constexpr juce::Point<int> knobSize { 70, 70 };

std::vector<juce::Rectangle<int>> cards (juce::Rectangle<int> bounds, int count);

struct Column
{
    juce::Rectangle<int> caption, control;
};

// The column at that position from the card's left, or at its right end.
Column column (juce::Rectangle<int> card, int position, juce::Point<int> controlSize, bool atRightEnd = false);

// A tab narrower than Metrics::narrowWidth, as on a phone, lays each card's
// columns out three to a row, the cards as tall as their rows and the
// controls at least a finger's size.
inline constexpr int narrowColumnsPerRow = 3;
inline constexpr int narrowRowHeight = 106;
inline constexpr int touchSize = 30;

// Stacked from the top, one per entry of columnCounts.
std::vector<juce::Rectangle<int>> narrowCards (juce::Rectangle<int> bounds, const std::vector<int>& columnCounts);
Column narrowColumn (juce::Rectangle<int> card, int position, juce::Point<int> controlSize);
} // namespace SettingsLayout
