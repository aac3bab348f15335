#include "editor/arranger/ToolbarRow.h"

#include <gtest/gtest.h>

namespace
{
struct Row
{
    juce::Component a, b, c;
};
} // namespace

TEST (ToolbarRow, PlacesItemsInOrderWithTheGapsBetweenThem)
{
    Row row;
    const juce::Rectangle<int> area (10, 5, 200, 30);

    const auto leftOver = ToolbarRow::placeFromLeft (area, { { &row.a, 40, 6 }, { &row.b, 50, 4, 20 }, { &row.c, 30, 99 } });
    EXPECT_EQ (row.a.getBounds(), juce::Rectangle<int> (10, 5, 40, 30));
    EXPECT_EQ (row.b.getBounds(), juce::Rectangle<int> (56, 10, 50, 20));
    EXPECT_EQ (row.c.getBounds(), juce::Rectangle<int> (110, 5, 30, 30));
    EXPECT_EQ (leftOver, juce::Rectangle<int> (140, 5, 70, 30));

    const auto rightOver = ToolbarRow::placeFromRight (area, { { &row.a, 40, 6 }, { &row.b, 50, 4, 20 }, { &row.c, 30, 99 } });
    EXPECT_EQ (row.c.getBounds(), juce::Rectangle<int> (180, 5, 30, 30));
    EXPECT_EQ (row.b.getBounds(), juce::Rectangle<int> (126, 10, 50, 20));
    EXPECT_EQ (row.a.getBounds(), juce::Rectangle<int> (80, 5, 40, 30));
    EXPECT_EQ (rightOver, juce::Rectangle<int> (10, 5, 70, 30));

    // The width both placements take: the last item's gap leads nowhere.
    EXPECT_EQ (ToolbarRow::widthOf ({ { &row.a, 40, 6 }, { &row.b, 50, 4 }, { &row.c, 30, 99 } }), 130);
}

TEST (ToolbarRow, ARestItemTakesWhatIsLeftAndARowTooShortCutsTheLastItems)
{
    Row row;

    const auto leftOver = ToolbarRow::placeFromLeft ({ 0, 0, 100, 20 }, { { &row.a, 30, 10 }, { &row.b, ToolbarItem::rest } });
    EXPECT_EQ (row.b.getBounds(), juce::Rectangle<int> (40, 0, 60, 20));
    EXPECT_TRUE (leftOver.isEmpty());

    ToolbarRow::placeFromLeft ({ 0, 0, 50, 20 }, { { &row.a, 40, 6 }, { &row.b, 30 }, { &row.c, 30 } });
    EXPECT_EQ (row.b.getBounds(), juce::Rectangle<int> (46, 0, 4, 20));
    EXPECT_EQ (row.c.getWidth(), 0);
}
