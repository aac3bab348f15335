#include "editor/arranger/ToolbarRow.h"

#include <iterator>

namespace
{
void place (const ToolbarItem& item, juce::Rectangle<int> slot)
{
    item.component->setBounds (item.height > 0 ? slot.withSizeKeepingCentre (slot.getWidth(), item.height) : slot);
}
} // namespace

namespace ToolbarRow
{
int widthOf (Items items) noexcept
{
    auto width = 0;
    const ToolbarItem* previous = nullptr;

    for (const auto& item : items)
    {
        width += juce::jmax (0, item.width) + (previous != nullptr ? previous->gapAfter : 0);
        previous = &item;
    }

    return width;
}

juce::Rectangle<int> placeFromLeft (juce::Rectangle<int> row, Items items)
{
    const ToolbarItem* previous = nullptr;

    for (const auto& item : items)
    {
        if (previous != nullptr)
            row.removeFromLeft (previous->gapAfter);

        place (item, row.removeFromLeft (item.width == ToolbarItem::rest ? row.getWidth() : item.width));
        previous = &item;
    }

    return row;
}

juce::Rectangle<int> placeFromRight (juce::Rectangle<int> row, Items items)
{
    for (auto item = std::rbegin (items); item != std::rend (items); ++item)
    {
        if (item != std::rbegin (items))
            row.removeFromRight (item->gapAfter);

        place (*item, row.removeFromRight (item->width));
    }

    return row;
}
} // namespace ToolbarRow
