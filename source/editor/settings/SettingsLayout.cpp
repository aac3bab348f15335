/*
 * Turns a tab's bounds into card rectangles and a card into caption and control rectangles. The
 * wide pair, cards() and column(), squeezes cards into the given height and keeps one row per
 * card. The narrow pair, narrowCards() and narrowColumn(), wraps columns into rows and lets the
 * cards grow past the bounds. A card from one pair should be filled with the columns of the same
 * pair.
 */
#include "editor/settings/SettingsLayout.h"

std::vector<juce::Rectangle<int>> SettingsLayout::cards (juce::Rectangle<int> bounds, int count)
{
    std::vector<juce::Rectangle<int>> result;
    auto y = bounds.getY() + margin;

    for (int i = 0; i < count; ++i)
    {
        // Cards that no longer fit shrink, down to 0: with bounds 300 px high from 0, three cards
        // start at 8, 134 and 260 and are 116, 116 and 40 px high.
        const auto height = juce::jlimit (0, cardHeight, bounds.getBottom() - y);
        result.push_back ({ bounds.getX() + margin, y, bounds.getWidth() - 2 * margin, height });
        y += height + cardGap;
    }

    return result;
}

SettingsLayout::Column SettingsLayout::column (juce::Rectangle<int> card, int position, juce::Point<int> controlSize,
                                               bool atRightEnd)
{
    // At the right end `position` has no effect.
    const auto x = atRightEnd ? card.getRight() - columnGap - columnWidth
                              : card.getX() + columnGap + position * (columnWidth + columnGap);
    Column result;
    result.caption = { x, card.getY() + captionTop, columnWidth, captionHeight };

    const auto below = juce::Rectangle<int>::leftTopRightBottom (x, result.caption.getBottom(), x + columnWidth,
                                                                 card.getBottom());
    // Only the width is limited to the column; the height is kept even in a squeezed card.
    result.control = juce::Rectangle<int> (juce::jmin (controlSize.x, columnWidth), controlSize.y)
                         .withCentre (below.getCentre());
    return result;
}

std::vector<juce::Rectangle<int>> SettingsLayout::narrowCards (juce::Rectangle<int> bounds, const std::vector<int>& columnCounts)
{
    std::vector<juce::Rectangle<int>> result;
    auto y = bounds.getY() + margin;

    for (const auto count : columnCounts)
    {
        // Rounds up: 5 columns need 2 rows, so the card is 2 * 106 + 8 = 220 px high.
        const auto rows = (count + narrowColumnsPerRow - 1) / narrowColumnsPerRow;
        result.push_back ({ bounds.getX() + margin, y, bounds.getWidth() - 2 * margin, rows * narrowRowHeight + margin });
        y = result.back().getBottom() + cardGap;
    }

    return result;
}

SettingsLayout::Column SettingsLayout::narrowColumn (juce::Rectangle<int> card, int position, juce::Point<int> controlSize)
{
    // Three columns share what four gaps leave: a 359 px card gives (359 - 40) / 3 = 106. Position
    // 4 is then the middle column of the second row.
    const auto width = (card.getWidth() - (narrowColumnsPerRow + 1) * columnGap) / narrowColumnsPerRow;
    const auto x = card.getX() + columnGap + (position % narrowColumnsPerRow) * (width + columnGap);
    const auto top = card.getY() + (position / narrowColumnsPerRow) * narrowRowHeight;

    Column result;
    result.caption = { x, top + captionTop, width, captionHeight };

    const auto below = juce::Rectangle<int>::leftTopRightBottom (x, result.caption.getBottom(), x + width,
                                                                 top + narrowRowHeight);
    // A 28 x 24 toggle becomes 30 x 30. The card must be at least 130 px wide, or the upper limit
    // falls below touchSize.
    const auto size = juce::Point<int> (juce::jlimit (touchSize, width, controlSize.x), juce::jmax (touchSize, controlSize.y));
    result.control = juce::Rectangle<int> (size.x, size.y).withCentre (below.getCentre());
    return result;
}
