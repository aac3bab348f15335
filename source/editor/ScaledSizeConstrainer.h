#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's size limits and fixed proportions, which also keep a size
// that is the logical size scaled and rounded: 828 x 750 at 95 % is
// 787 x 712, which the proportions alone would move to 787 x 713.
class ScaledSizeConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    // The logical size; the limits are 75 % to 200 % of it.
    void setBaseSize (int width, int height);

    // The size the window was given, a rounded scale of the logical size.
    // JUCE's VST3 wrapper reads the proportions to check a host's size
    // itself: with the logical size's own, JUCE 8's rounding would move
    // 787 x 712 to 786 x 712, so it reads proportions that keep this size.
    void keepProportionsOf (int width, int height);

    // Some scale of the logical size rounds to exactly this size.
    bool isRoundedScaleOfBase (int width, int height) const noexcept;

    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;

private:
    int baseWidth = 1, baseHeight = 1;
    double shownProportions = 1.0;
};
