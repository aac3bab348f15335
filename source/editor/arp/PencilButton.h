#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The draw-view switch beside the lane: a pencil glyph while off, the
// number of the edited lane on a lit button while on.
class PencilButton final : public juce::Button
{
public:
    PencilButton();

    void setLane (int laneIndex);
    int getLane() const noexcept { return lane; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    int lane = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PencilButton)
};
