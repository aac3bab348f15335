#pragma once

#include "generators/EditFeedback.h"

// The pencil's states: lane row only, draw view on lane 1, on lane 2.
struct DrawViewState
{
    bool drawView = false;
    int editedLane = 0;

    bool operator== (const DrawViewState& other) const
    {
        return drawView == other.drawView && editedLane == other.editedLane;
    }
};

// Off -> Lane 1 -> Lane 2 -> Off.
inline DrawViewState nextDrawView (DrawViewState state) noexcept
{
    if (! state.drawView)
        return { true, 0 };

    if (state.editedLane == 0)
        return { true, 1 };

    return { false, 0 };
}

inline EditFeedback drawViewFeedback (DrawViewState state)
{
    if (! state.drawView)
        return { "Draw view: Off", "action.cc_draw_view" };

    if (state.editedLane == 0)
        return { "Draw view: Lane 1", "action.cc_draw_view" };

    return { "Draw view: Lane 2", "action.cc_lane_2" };
}
