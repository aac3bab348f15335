#include "editor/arp/ArpTabLayout.h"

#include "editor/theme/Metrics.h"

namespace
{
using Rect = juce::Rectangle<int>;

// A card's columns: a label on top, the control centred in what is left.
ArpTabLayout::Column cardColumn (const Rect& card, int x, int width)
{
    const auto top = card.getY() + 14;
    ArpTabLayout::Column column;
    column.label = { x, top, width, 14 };
    const Rect rest { x, top + 18, width, card.getBottom() - 14 - (top + 18) };
    column.comboBox = Rect (width, Metrics::controlHeight).withCentre (rest.getCentre()).withX (x);
    column.knob = Rect (70, 70).withCentre (rest.getCentre());
    return column;
}

void placeTitleColumn (const Rect& card, Rect& title, Rect& toggle)
{
    const auto top = card.getY() + 14;
    title = { Metrics::contentMargin, top, 100, 14 };
    const Rect rest { Metrics::contentMargin, top + 14, 100, card.getBottom() - 14 - (top + 14) };
    toggle = Rect (28, 24).withCentre (rest.getCentre());
}
} // namespace

ArpTabLayout ArpTabLayout::compute (int width, int height, Options options)
{
    ArpTabLayout layout;
    const auto w = width;

    layout.toolbarCard = { 8, 8, w - 16, 40 };
    layout.inputCard = { 8, 58, w - 16, 116 };
    layout.arpCard = { 8, 184, w - 16, 116 };

    // Toolbar: from the left, then from the right edge leftwards.
    using namespace Metrics;
    layout.spice = { contentMargin, toolbarLabelY, toolbarLabelHeight, toolbarLabelHeight };
    layout.randomize = { layout.spice.getRight() + 6, toolbarControlY, 90, controlHeight };
    layout.mutate = { layout.randomize.getRight() + 6, toolbarControlY, 90, controlHeight };
    layout.scope = { layout.mutate.getRight() + 6, toolbarControlY, 110, controlHeight };
    layout.undoRedo = { w - contentMargin - 56, toolbarControlY, 56, controlHeight };
    layout.paste = { layout.undoRedo.getX() - 16 - 70, toolbarControlY, 70, controlHeight };
    layout.copy = { layout.paste.getX() - 4 - 70, toolbarControlY, 70, controlHeight };
    layout.swing = { layout.copy.getX() - 16 - 110, toolbarControlY, 110, controlHeight };
    layout.swingLabel = { layout.swing.getX() - 4 - 44, toolbarLabelY, 44, toolbarLabelHeight };

    const auto columnWidth = juce::jmin (100, (w - 104) / 7);
    placeTitleColumn (layout.inputCard, layout.inputTitle, layout.inputToggle);
    placeTitleColumn (layout.arpCard, layout.arpTitle, layout.arpToggle);

    for (size_t i = 0; i < layout.inputColumns.size(); ++i)
        layout.inputColumns[i] = cardColumn (layout.inputCard, 132 + (int) i * (columnWidth + 10), columnWidth);

    for (size_t i = 0; i < layout.arpColumns.size(); ++i)
    {
        // The last column, the Chord menu, takes the card's spare width for
        // its longest choice, "Match Chord Type".
        const auto x = 132 + (int) i * (columnWidth + 10);
        const auto last = i + 1 == layout.arpColumns.size();
        const auto chordWidth = juce::jlimit (columnWidth, 2 * columnWidth, layout.arpCard.getRight() - 14 - x);
        layout.arpColumns[i] = cardColumn (layout.arpCard, x, last ? chordWidth : columnWidth);
    }

    // The grid card.
    const auto p = (w - 154) / 16;
    const auto gridTop = layout.arpCard.getBottom() + 10;
    const auto wanted = p * (options.complex ? 7 : 5) + 60;
    const auto spaceLeft = height - gridTop - 46; // the scene row and its margins
    layout.gridCard = { 8, gridTop, w - 16, juce::jmin (spaceLeft, wanted) };

    const auto innerWidth = w - 44;
    layout.labelColumnWidth = options.ties ? 70 : 100;
    layout.firstCellX = contentMargin + layout.labelColumnWidth + 10;
    layout.cellPitch = (innerWidth - layout.labelColumnWidth - 10) / (options.ties ? 17 : 16);
    layout.bandTop = gridTop + 46;
    layout.drawView = options.drawView;

    const auto rowY = gridTop + 14;
    layout.lengthLabel = { layout.firstCellX, rowY, 50, controlHeight };
    layout.lengthStepper = { layout.lengthLabel.getRight() + 4, rowY, 96, controlHeight };
    layout.followLabel = { layout.lengthStepper.getRight() + 16, rowY, 50, controlHeight };
    layout.followToggle = { layout.followLabel.getRight() + 4, rowY, 28, controlHeight };

    const auto narrower = [] (Rect slot) { return slot.withWidth (slot.getWidth() - 2); };
    const Rect clearSlot { w - contentMargin - 70, rowY, 70, controlHeight };
    const Rect reverseSlot { clearSlot.getX() - 4 - 70, rowY, 70, controlHeight };
    const Rect rightSlot { reverseSlot.getX() - 8 - 34, rowY, 34, controlHeight };
    const Rect leftSlot { rightSlot.getX() - 4 - 34, rowY, 34, controlHeight };
    layout.clear = narrower (clearSlot);
    layout.reverse = narrower (reverseSlot);
    layout.shiftRight = narrower (rightSlot);
    layout.shiftLeft = narrower (leftSlot);

    // Collapsed: Degree, Chord, Step, Root; expanded: all six rows.
    layout.bandOfRow.fill (0);
    int band = 1;

    for (int row = options.complex ? 0 : GridRow::degree; row < gridRows; ++row)
        layout.bandOfRow[(size_t) row] = band++;

    layout.bandCount = band;

    const auto laneMiddle = layout.bandTop + p / 2;
    layout.pencil = { contentMargin, laneMiddle - controlHeight / 2, controlHeight, controlHeight };
    layout.laneMenu = { layout.pencil.getRight() + 4, laneMiddle - controlHeight / 2, contentMargin + layout.labelColumnWidth - (layout.pencil.getRight() + 4), controlHeight };

    const auto sceneWidth = (float) (w - 22) / 16.0f;
    const auto sceneY = layout.gridCard.getBottom() + 11;

    for (int k = 0; k < sceneCountInRow; ++k)
    {
        const auto left = 12 + juce::roundToInt ((float) k * sceneWidth);
        const auto right = 12 + juce::roundToInt ((float) (k + 1) * sceneWidth) - 2;
        layout.scenes[(size_t) k] = { left, sceneY, right - left, 32 };
    }

    return layout;
}

juce::Rectangle<int> ArpTabLayout::cellBounds (int row, int column) const noexcept
{
    const auto band = bandOfRow[(size_t) juce::jlimit (0, gridRows - 1, row)];

    if (band == 0 || drawView)
        return {};

    return { firstCellX + column * cellPitch + 1, bandTop + band * cellPitch + 1, cellPitch - 2, cellPitch - 2 };
}

juce::Rectangle<int> ArpTabLayout::laneCellBounds (int column) const noexcept
{
    const auto height = drawView ? bandCount * cellPitch - 2 : cellPitch - 2;
    return { firstCellX + column * cellPitch + 1, bandTop + 1, cellPitch - 2, height };
}

juce::Rectangle<int> ArpTabLayout::rowLabelBounds (int row) const noexcept
{
    const auto band = bandOfRow[(size_t) juce::jlimit (0, gridRows - 1, row)];

    if (band == 0 || drawView)
        return {};

    return { Metrics::contentMargin, bandTop + band * cellPitch, labelColumnWidth, cellPitch };
}

juce::Rectangle<int> ArpTabLayout::laneLabelArea() const noexcept
{
    return { Metrics::contentMargin, bandTop, labelColumnWidth, bandCount * cellPitch };
}

juce::Rectangle<int> ArpTabLayout::playheadBounds (int column) const noexcept
{
    return { firstCellX + column * cellPitch - 3, bandTop - 3, cellPitch + 6, bandCount * cellPitch + 6 };
}

juce::Rectangle<int> ArpTabLayout::cellArea() const noexcept
{
    return { firstCellX, bandTop, 17 * cellPitch, bandCount * cellPitch };
}

int ArpTabLayout::rowAtY (int y) const noexcept
{
    if (drawView || y < bandTop)
        return -1;

    const auto band = (y - bandTop) / cellPitch;

    for (int row = 0; row < gridRows; ++row)
        if (bandOfRow[(size_t) row] == band && band > 0)
            return row;

    return -1;
}
