#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

// One control of a toolbar row: its width, the gap after it, and a height
// of its own centred on the row (0 for the row's height).
struct ToolbarItem
{
    // A width that takes what is left of the row.
    static constexpr int rest = -1;

    juce::Component* component = nullptr;
    int width = 0;
    int gapAfter = 0;
    int height = 0;
};

// Lays controls side by side in a row, each as wide as its item says.
namespace ToolbarRow
{
using Items = std::initializer_list<ToolbarItem>;

// The items' widths and the gaps between them.
int widthOf (Items items) noexcept;

// The items from the left edge of the row, in order; returns what is left.
juce::Rectangle<int> placeFromLeft (juce::Rectangle<int> row, Items items);

// The items in the same order, the last one at the right edge; returns what
// is left on the left.
juce::Rectangle<int> placeFromRight (juce::Rectangle<int> row, Items items);
} // namespace ToolbarRow
