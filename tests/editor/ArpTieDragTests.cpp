#include "editor/arp/TieDrag.h"

#include <gtest/gtest.h>

namespace
{
using Row = RowTies::Row;

Row rowWith (std::initializer_list<int> columns)
{
    Row row {};
    for (auto column : columns)
        row[(size_t) column] = 1;
    return row;
}
} // namespace

TEST (ArpTieDrag, DraggingTheLastStepRightWrapsAndNeverExceedsLengthMinusOne)
{
    const auto cells = rowWith ({ 7 });
    const Row ties {};
    TieDrag drag;
    ASSERT_TRUE (drag.beginOnCell (cells, ties, 4, 7, 8));

    EXPECT_FALSE (drag.dragToColumn (7).has_value()) << "staying in the pressed cell changes nothing";

    auto edit = drag.dragToColumn (9);
    ASSERT_TRUE (edit.has_value());
    EXPECT_EQ (edit->ties, rowWith ({ 0, 1 }));
    EXPECT_EQ (edit->feedback, (EditFeedback { "Step row, step 8: held to step 2", "tie" }));

    edit = drag.dragToColumn (40);
    ASSERT_TRUE (edit.has_value());
    EXPECT_EQ (edit->ties, rowWith ({ 0, 1, 2, 3, 4, 5, 6 }));
    EXPECT_EQ (edit->cells, cells);
    EXPECT_FALSE (drag.dragToColumn (41).has_value()) << "already at the longest tail";

    edit = drag.dragToColumn (7);
    ASSERT_TRUE (edit.has_value());
    EXPECT_EQ (edit->ties, Row {});
    EXPECT_EQ (edit->feedback.text, "Step row, step 8: not held");
    EXPECT_TRUE (drag.hasMoved());
}

TEST (ArpTieDrag, DragFromTheTailKeepsItsOffsetAndRestoresCoveredNotes)
{
    auto cells = rowWith ({ 2, 6 });
    const auto ties = rowWith ({ 3, 4 });
    TieDrag drag;
    ASSERT_TRUE (drag.beginOnCell (cells, ties, 3, 4, 16)); // press on the tail's end

    auto edit = drag.dragToColumn (6); // tail of 4 covers the note at 6
    ASSERT_TRUE (edit.has_value());
    EXPECT_EQ (edit->cells, rowWith ({ 2 }));
    EXPECT_EQ (edit->ties, rowWith ({ 3, 4, 5, 6 }));
    EXPECT_EQ (edit->feedback.text, "Chord row, step 3: held to step 7");

    edit = drag.dragToColumn (3); // shorter again: the covered note comes back
    ASSERT_TRUE (edit.has_value());
    EXPECT_EQ (edit->cells, cells);
    EXPECT_EQ (edit->ties, rowWith ({ 3 }));

    cells = rowWith ({ 5 });
    EXPECT_FALSE (drag.beginOnCell (cells, Row {}, 3, 4, 16)) << "an unlit, untied cell holds no note";
}

TEST (ArpTieDrag, TailHandleMovesEightPixelsPerColumnAndAPlainClickLetsGo)
{
    // Length 8: the note at step 7 holds over 8 and wraps onto 1.
    const auto cells = rowWith ({ 6 });
    const auto ties = rowWith ({ 7, 0 });
    ASSERT_TRUE (TieDrag::rowHasTailHandle (cells, ties, 8));
    EXPECT_FALSE (TieDrag::rowHasTailHandle (cells, rowWith ({ 7 }), 8)) << "a tail that ends in the grid";

    TieDrag drag;
    ASSERT_TRUE (drag.beginOnHandle (cells, ties, 4, 8, 100.0f));
    EXPECT_TRUE (drag.isOnHandle());
    EXPECT_FALSE (drag.dragToX (103.0f).has_value());

    auto edit = drag.dragToX (117.0f); // +2 columns
    ASSERT_TRUE (edit.has_value());
    EXPECT_EQ (edit->ties, rowWith ({ 7, 0, 1, 2 }));
    EXPECT_FALSE (drag.release().has_value()) << "a moved handle keeps its tail";

    ASSERT_TRUE (drag.beginOnHandle (cells, ties, 4, 8, 100.0f));
    edit = drag.release();
    ASSERT_TRUE (edit.has_value());
    EXPECT_EQ (edit->ties, Row {});
    EXPECT_EQ (edit->feedback.text, "Step row, step 7: not held");
    EXPECT_FALSE (drag.isActive());
}

TEST (ArpTieDrag, ColumnUnderTheMouseCountsEightPixelsPerColumnPastTheActiveOnes)
{
    struct Case
    {
        float x;
        int column;
    };

    // Cells from x 132, pitch 40, length 8: active columns end at 452.
    const Case cases[] = { { 100.0f, 0 }, { 132.0f, 0 }, { 171.0f, 0 }, { 172.0f, 1 }, { 451.0f, 7 }, { 452.0f, 8 }, { 459.0f, 8 }, { 460.0f, 9 }, { 500.0f, 14 } };

    for (const auto& c : cases)
        EXPECT_EQ (tieDragColumnAt (c.x, 132.0f, 40.0f, 8), c.column) << "x " << c.x;
}
