/*
 * Splits one line's rectangle into the boxes for its labels, fields and buttons by cutting strips
 * off the left and right ends in turn. The order of the cuts sets the priority: what is cut first
 * keeps its full width, and later parts get what remains. The three sets of fields are cut from
 * separate copies of the same remainder, so they overlap.
 */
#include "editor/arranger/ActionEntryRowLayout.h"

namespace
{
constexpr int verticalInset = 2;
constexpr int gap = 4;
constexpr int groupGap = 8;
constexpr int numberWidth = 28;
constexpr int positionWidth = 100;
constexpr int kindWidth = 110;
constexpr int lineButtonWidth = 24;
constexpr int touchButtonWidth = 30;
constexpr int sceneWidth = 80;
constexpr int continueLabelWidth = 68;
constexpr int lineToggleSlotWidth = 28;
constexpr int lineToggleSize = 18;
constexpr int touchToggleSize = 30;
constexpr int degreeLabelWidth = 56;
constexpr int degreeWidth = 80;
constexpr int paramFieldWidth = 120;
constexpr int transposeFieldWidth = 110;
} // namespace

ActionEntryRowLayout ActionEntryRowLayout::compute (juce::Rectangle<int> bounds, bool isFirst)
{
    ActionEntryRowLayout layout;
    // At 56 pixels each row is 28 high and 24 after the inset, so the 30 pixel touch toggle comes
    // out 30 by 24.
    const auto twoRows = bounds.getHeight() >= twoRowHeight;
    auto fieldsRow = bounds;
    auto line = (twoRows ? fieldsRow.removeFromTop (bounds.getHeight() / 2) : bounds).reduced (0, verticalInset);
    const auto buttonWidth = twoRows ? touchButtonWidth : lineButtonWidth;
    const auto toggleSlotWidth = twoRows ? touchToggleSize : lineToggleSlotWidth;
    const auto toggleSize = twoRows ? touchToggleSize : lineToggleSize;

    layout.number = line.removeFromLeft (numberWidth);
    line.removeFromLeft (gap);
    layout.position = line.removeFromLeft (positionWidth);
    line.removeFromLeft (gap);
    layout.kind = line.removeFromLeft (kindWidth);
    line.removeFromLeft (groupGap);

    // The buttons are cut before the fields so that a narrow line takes width from the fields.
    // Rectangles of the other case stay empty.
    if (isFirst)
    {
        layout.removeMarker = line.removeFromRight (buttonWidth);
        line.removeFromRight (gap);
        layout.addEntry = line.removeFromRight (buttonWidth);
    }
    else
    {
        layout.removeEntry = line.removeFromRight (buttonWidth);
    }

    if (twoRows)
        line = fieldsRow.reduced (0, verticalInset);

    auto scene = line;
    layout.scene = scene.removeFromLeft (sceneWidth);
    scene.removeFromLeft (groupGap);
    layout.continueLabel = scene.removeFromLeft (continueLabelWidth);
    scene.removeFromLeft (gap);
    // Centred in its slot, and no larger than what is left of it.
    const auto toggleSlot = scene.removeFromLeft (toggleSlotWidth);
    layout.continueToggle = toggleSlot.withSizeKeepingCentre (juce::jmin (toggleSize, toggleSlot.getWidth()),
                                                              juce::jmin (toggleSize, toggleSlot.getHeight()));
    scene.removeFromLeft (groupGap);
    layout.degreeLabel = scene.removeFromLeft (degreeLabelWidth);
    scene.removeFromLeft (gap);
    layout.degree = scene.removeFromLeft (degreeWidth);

    auto param = line;
    layout.paramKind = param.removeFromLeft (paramFieldWidth);
    param.removeFromLeft (gap);
    layout.value = param.removeFromLeft (paramFieldWidth);

    auto transpose = line;
    layout.unit = transpose.removeFromLeft (transposeFieldWidth);
    transpose.removeFromLeft (groupGap);
    layout.amount = transpose.removeFromLeft (transposeFieldWidth);
    return layout;
}
