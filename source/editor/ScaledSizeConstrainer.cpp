#include "editor/ScaledSizeConstrainer.h"

#include <cstdlib>

void ScaledSizeConstrainer::setBaseSize (int width, int height)
{
    baseWidth = juce::jmax (1, width);
    baseHeight = juce::jmax (1, height);
    setSizeLimits ((int) (baseWidth * 0.75), (int) (baseHeight * 0.75), baseWidth * 2, baseHeight * 2);
    setFixedAspectRatio ((double) baseWidth / (double) baseHeight);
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
    const auto requested = bounds;
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    // The proportions moved the size by its rounding alone.
    const auto withinAPixel = std::abs (bounds.getWidth() - requested.getWidth()) <= 1
                              && std::abs (bounds.getHeight() - requested.getHeight()) <= 1;

    if (withinAPixel && isRoundedScaleOfBase (requested.getWidth(), requested.getHeight()))
        bounds = requested;
}
