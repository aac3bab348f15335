#include "editor/arp/DrawViewCycle.h"
#include "editor/arp/LaneDestinationMenu.h"
#include "editor/arp/LaneStroke.h"
#include "editor/arp/LaneValue.h"

#include <gtest/gtest.h>

TEST (ArpLane, ValueFromYWithTheClearZoneAtTheBottom)
{
    struct Case
    {
        float y, height;
        bool drawView;
        int value;
    };

    // Height 38: clear zone 4.75 (h / 8), usable 33.25; height 20: zone 3 (the
    // minimum); draw view 158: zone 15.8.
    const Case cases[] = { { 0.0f, 38.0f, false, 127 }, { 16.625f, 38.0f, false, 64 }, { 33.0f, 38.0f, false, 1 }, { 33.25f, 38.0f, false, -1 }, { 37.0f, 38.0f, false, -1 }, { -5.0f, 38.0f, false, 127 }, { 20.0f, 20.0f, false, -1 }, { 16.5f, 20.0f, false, 4 }, { 142.0f, 158.0f, true, 0 }, { 143.0f, 158.0f, true, -1 }, { 0.0f, 0.0f, false, -1 } };

    for (const auto& c : cases)
        EXPECT_EQ (laneValueFromY (c.y, c.height, c.drawView), c.value) << "y " << c.y << " h " << c.height;
}

TEST (ArpLane, OneFastStrokeFillsEverySkippedColumnAlongTheLine)
{
    LaneStroke stroke ({ 132.0f, 40.0f });

    const auto pressed = stroke.moveTo ({ 150.0f, 100.0f }, true);
    ASSERT_EQ (pressed.size(), 1u);
    EXPECT_EQ (pressed[0].column, 0);

    // From column 0 straight to column 5: columns 1..4 get the line's height
    // at their centres (152 + 40 k), then column 5 its own y.
    const auto jump = stroke.moveTo ({ 350.0f, 200.0f }, false);
    ASSERT_EQ (jump.size(), 5u);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ (jump[(size_t) k].column, k + 1);
        EXPECT_NEAR (jump[(size_t) k].y, 100.0f + 100.0f * (192.0f + 40.0f * (float) k - 150.0f) / 200.0f, 1.0e-3f);
    }
    EXPECT_EQ (jump[4].column, 5);
    EXPECT_FLOAT_EQ (jump[4].y, 200.0f);

    // Backwards past the right end: beyond the grid is the last column.
    const auto beyond = stroke.moveTo ({ 2000.0f, 0.0f }, false);
    EXPECT_EQ (beyond.back().column, 15);
    EXPECT_EQ (beyond.size(), 10u);
    const auto back = stroke.moveTo ({ 100.0f, 0.0f }, false);
    EXPECT_EQ (back.front().column, 14);
    EXPECT_EQ (back.back().column, 0);
    EXPECT_EQ (back.size(), 15u);
}

TEST (ArpLane, PencilCyclesOffLaneOneLaneTwoOff)
{
    DrawViewState state;
    const EditFeedback expected[] = { { "Draw view: Lane 1", "action.cc_draw_view" },
                                      { "Draw view: Lane 2", "action.cc_lane_2" },
                                      { "Draw view: Off", "action.cc_draw_view" } };

    for (const auto& feedback : expected)
    {
        state = nextDrawView (state);
        EXPECT_EQ (drawViewFeedback (state), feedback);
    }

    EXPECT_EQ (state, DrawViewState {});
}

TEST (ArpLane, EachDestinationReportsItsNameAndKey)
{
    struct Case
    {
        int lane, destination;
        EditFeedback feedback;
    };
    const Case cases[] = {
        { 0, -2, { "Modulation Lane 1: Off", "arpcclanenumber.off" } },
        { 0, -1, { "Modulation Lane 1: Velocity", "arpcclanenumber.velocity" } },
        { 0, 1, { "Modulation Lane 1: Mod (CC1)", "arpcclanenumber.cc1" } },
        { 0, 70, { "Modulation Lane 1: Character (CC70)", "arpcclanenumber.cc70" } },
        { 0, 71, { "Modulation Lane 1: Resonance (CC71)", "arpcclanenumber.cc71" } },
        { 0, 73, { "Modulation Lane 1: Attack (CC73)", "arpcclanenumber.cc73" } },
        { 1, 74, { "Modulation Lane 2: Cutoff (CC74)", "arpcclanenumber.cc74" } },
        { 1, 75, { "Modulation Lane 2: Decay (CC75)", "arpcclanenumber.cc75" } },
        { 1, 20, { "Modulation Lane 2: CC20", "arpcclanenumber.custom" } },
        { 0, 0, { "Modulation Lane 1: CC0", "arpcclanenumber.custom" } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (LaneDestinationMenu::choiceFeedback (c.lane, c.destination), c.feedback) << c.destination;
}
