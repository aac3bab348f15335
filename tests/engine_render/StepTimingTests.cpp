#include "engine/StepTiming.h"

#include <gtest/gtest.h>

using namespace StepTiming;

TEST (StepTiming, StepLengthsFollowTheRateTable)
{
    struct Case { int rate; double sixteenths; };

    const Case cases[] = {
        { 0, 0.5 }, { 1, 0.668 }, { 2, 0.75 }, { 3, 1.0 }, { 4, 1.332 }, { 5, 1.5 }, { 6, 2.0 },
        { 7, 2.668 }, { 8, 3.0 }, { 9, 4.0 }, { 10, 6.0 }, { 11, 8.0 }, { 12, 12.0 }, { 13, 16.0 },
        { 14, 1.0 },           // "Free" counts one 16th per step
        { -3, 0.5 }, { 20, 16.0 } // out of range: limited to the synced rates
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (stepLength (c.rate), c.sixteenths) << "rate " << c.rate;
}

TEST (StepTiming, GateShortensOnlyStepsOfAtLeastOneSixteenth)
{
    struct Case { double step; float gate; double sounding; double drawn; };

    const Case cases[] = {
        { 1.0, 0.5f, 0.5, 1.0 },   // "1/16": drawn whole below an 8th
        { 2.0, 0.5f, 1.0, 1.0 },   // "1/8"
        { 0.5, 0.9f, 0.5, 0.5 },   // "1/32": whole step whatever the gate
        { 0.75, 0.1f, 0.75, 0.75 },
        { 4.0, 0.25f, 1.0, 1.0 },
        { 4.0, 0.0f, 0.2, 0.2 },   // gate limited to 0.05
        { 4.0, 3.0f, 4.0, 4.0 },   // and to 1
    };

    for (const auto& c : cases)
    {
        EXPECT_NEAR (noteLength (c.step, c.gate), c.sounding, 1e-6) << c.step << " " << c.gate;
        EXPECT_NEAR (displayLength (c.step, c.gate), c.drawn, 1e-6) << c.step << " " << c.gate;
    }
}

TEST (StepTiming, SwingDelaysOddSixteenthsAndKeepsPairs)
{
    struct Case { double position; double swing; double swung; };

    const Case cases[] = {
        { 1.0, 0.5, 1.25 }, { 2.0, 0.5, 2.0 }, { 0.5, 0.5, 0.625 },
        { 1.5, 0.5, 1.625 }, { 3.0, 0.0, 3.0 }, { 17.0, 0.5, 17.25 },
        { 1.0, 2.0, 1.5 },    // swing limited to 1
        { 0.5, -1.0, 0.5 },   // and to 0
        { -1.0, 0.5, -0.75 }, // an odd position below zero
        { -2.0, 0.5, -2.0 }, { -1.5, 0.5, -1.375 },
        { 1.0e17, 0.5, 1.0e17 }, // far beyond the steps a double counts one by one: even
    };

    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ (swingPosition (c.position, c.swing), c.swung) << c.position << " " << c.swing;

    // Each pair of 16ths still ends where it did: the map is continuous.
    EXPECT_DOUBLE_EQ (swingPosition (2.0 - 1e-12, 0.7), 2.0 - (1.0 - 0.35) * 1e-12);
}
