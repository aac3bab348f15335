#include "editor/ScaledSizeConstrainer.h"

#include <cstdlib>

void ScaledSizeConstrainer::setBaseSize (int width, int height)
{
    baseWidth = juce::jmax (1, width);
    baseHeight = juce::jmax (1, height);
    setSizeLimits ((int) (baseWidth * 0.75), (int) (baseHeight * 0.75), baseWidth * 2, baseHeight * 2);
    keepProportionsOf (baseWidth, baseHeight);
}

void ScaledSizeConstrainer::keepProportionsOf (int width, int height)
{
    // A quarter pixel narrower: checking this size, JUCE 7's wrapper rounds
    // the width it computes up and JUCE 8's to the nearest, and both then
    // give back the width itself (with the exact proportions JUCE 7 would
    // round the height up by one).
    if (width > 0 && height > 0)
        shownProportions = ((double) width - 0.25) / (double) height;

    setFixedAspectRatio (shownProportions);
}

bool ScaledSizeConstrainer::isRoundedScaleOfBase (int width, int height) const noexcept
{
    // The scales that round to each side; some scale must round to both.
    const auto lowest = juce::jmax ((width - 0.5) / baseWidth, (height - 0.5) / baseHeight);
    const auto highest = juce::jmin ((width + 0.5) / baseWidth, (height + 0.5) / baseHeight);
    return lowest <= highest;
}

void ScaledSizeConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                         const juce::Rectangle<int>& limits, bool isStretchingTop,
                                         bool isStretchingLeft, bool isStretchingBottom, bool isStretchingRight)
{
    // A size asked for here keeps the logical size's own proportions.
    const auto requested = bounds;
    setFixedAspectRatio ((double) baseWidth / (double) baseHeight);
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);
    setFixedAspectRatio (shownProportions);

    // The proportions moved the size by its rounding alone.
    const auto withinAPixel = std::abs (bounds.getWidth() - requested.getWidth()) <= 1
                              && std::abs (bounds.getHeight() - requested.getHeight()) <= 1;

    if (withinAPixel && isRoundedScaleOfBase (requested.getWidth(), requested.getHeight()))
        bounds = requested;
}
