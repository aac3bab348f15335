#include "editor/arranger/ActionEntryRowLayout.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;
} // namespace

TEST (ActionEntryRowLayout, PlacesTheLineFromBothEnds)
{
    struct Case
    {
        bool isFirst;
        Rect removeMarker, addEntry, removeEntry;
    };
    const Case cases[] = {
        { true, { 716, 2, 24, 24 }, { 688, 2, 24, 24 }, {} },
        { false, {}, {}, { 716, 2, 24, 24 } },
    };

    for (const auto& c : cases)
    {
        const auto layout = ActionEntryRowLayout::compute ({ 0, 0, 740, 28 }, c.isFirst);
        EXPECT_EQ (layout.number, Rect (0, 2, 28, 24));
        EXPECT_EQ (layout.position, Rect (32, 2, 100, 24));
        EXPECT_EQ (layout.kind, Rect (136, 2, 110, 24));
        EXPECT_EQ (layout.removeMarker, c.removeMarker) << "first line " << c.isFirst;
        EXPECT_EQ (layout.addEntry, c.addEntry) << "first line " << c.isFirst;
        EXPECT_EQ (layout.removeEntry, c.removeEntry) << "first line " << c.isFirst;

        // Each kind's fields start in the same place.
        for (const auto& first : { layout.scene, layout.paramKind, layout.unit })
            EXPECT_EQ (first.getX(), 254);

        EXPECT_EQ (layout.continueToggle, Rect (419, 5, 18, 18));
        EXPECT_EQ (layout.degree, Rect (510, 2, 80, 24));
        EXPECT_EQ (layout.value, Rect (378, 2, 120, 24));
        EXPECT_EQ (layout.amount, Rect (372, 2, 110, 24));
    }
}

TEST (ActionEntryRowLayout, FieldsNeverReachUnderTheButtons)
{
    for (const auto width : { 740, 600, 400, 260, 120 })
    {
        for (const auto isFirst : { true, false })
        {
            const Rect bounds { 0, 0, width, 28 };
            const auto layout = ActionEntryRowLayout::compute (bounds, isFirst);
            const auto buttonsLeft = isFirst ? layout.addEntry.getX() : layout.removeEntry.getX();

            for (const auto& field : { layout.scene, layout.continueLabel, layout.continueToggle, layout.degreeLabel,
                                       layout.degree, layout.paramKind, layout.value, layout.unit, layout.amount })
            {
                EXPECT_LE (field.getRight(), buttonsLeft) << "width " << width << " first line " << isFirst;
                EXPECT_TRUE (bounds.contains (field)) << "width " << width << " first line " << isFirst;
            }
        }
    }
}
