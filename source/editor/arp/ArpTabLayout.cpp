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

// A narrow card's cell: the caption on top, the control centred under it.
ArpTabLayout::Column narrowColumn (const Rect& cell, int controlHeight)
{
    ArpTabLayout::Column column;
    column.label = cell.withHeight (14);
    const auto rest = cell.withTrimmedTop (18);
    column.comboBox = Rect (cell.getWidth(), controlHeight).withCentre (rest.getCentre()).withX (cell.getX());
    column.knob = Rect (64, 64).withCentre (rest.getCentre());
    return column;
}

// One column of cards for a phone, the grid first: the toolbar in two rows,
// the grid's tools in three rows above a page of eight steps (nine with
// ties, the next page's first or the tail column), the scenes in two rows
// of eight, then the Input and Arp cards with their controls three to a
// row. Buttons and menus a finger can hit.
ArpTabLayout narrowLayout (int width, ArpTabLayout::Options options)
{
    using namespace Metrics;
    ArpTabLayout layout;
    const auto left = contentMargin;
    const auto right = width - contentMargin;
    constexpr int h = 30;
    constexpr int rowPitch = h + 6;

    auto y = 16;
    layout.toolbarCard = { 8, 8, width - 16, 16 + h + rowPitch };
    layout.spice = { left, y - 1, 32, 32 };
    layout.randomize = { layout.spice.getRight() + 6, y, 90, h };
    layout.mutate = { layout.randomize.getRight() + 6, y, 90, h };
    layout.scope = Rect::leftTopRightBottom (layout.mutate.getRight() + 6, y, right, y + h);
    y += rowPitch;
    layout.undoRedo = { right - 56, y, 56, h };
    layout.paste = { layout.undoRedo.getX() - 12 - 70, y, 70, h };
    layout.copy = { layout.paste.getX() - 4 - 70, y, 70, h };
    layout.swingLabel = { left, y, 44, h };
    layout.swing = Rect::leftTopRightBottom (layout.swingLabel.getRight() + 4, y, layout.copy.getX() - 12, y + h);

    // The grid's tools.
    const auto gridTop = layout.toolbarCard.getBottom() + 10;
    y = gridTop + 12;
    layout.lengthLabel = { left, y, 50, h };
    layout.lengthStepper = { layout.lengthLabel.getRight() + 4, y, 110, h };
    layout.followLabel = { layout.lengthStepper.getRight() + 14, y, 50, h };
    layout.followToggle = { layout.followLabel.getRight() + 4, y, 30, h };
    layout.followToggleSize = { 30, 30 };
    y += rowPitch;
    layout.shiftLeft = { left, y, 36, h };
    layout.shiftRight = { layout.shiftLeft.getRight() + 4, y, 36, h };
    layout.reverse = { layout.shiftRight.getRight() + 10, y, 80, h };
    layout.clear = { layout.reverse.getRight() + 4, y, 80, h };
    y += rowPitch;
    layout.pageButtons[1] = { right - 52, y, 52, h };
    layout.pageButtons[0] = { layout.pageButtons[1].getX() - 4 - 52, y, 52, h };
    layout.pencil = { left, y, h, h };
    layout.laneMenu = Rect::leftTopRightBottom (layout.pencil.getRight() + 4, y, layout.pageButtons[0].getX() - 12, y + h);
    layout.laneMenuText = juce::Justification::centredLeft;

    // A page of the grid beside the row names.
    layout.labelColumnWidth = 70;
    const auto shownLeft = left + layout.labelColumnWidth + 6;
    layout.shownColumnCount = ArpTabLayout::columnsPerPage + (options.ties ? 1 : 0);
    layout.firstShownColumn = juce::jlimit (0, ArpTabLayout::pageCount - 1, options.page) * ArpTabLayout::columnsPerPage;
    layout.cellPitch = (right - shownLeft) / layout.shownColumnCount;
    layout.spareColumnWidth = layout.cellPitch;
    layout.rowPitch = layout.cellPitch;
    layout.firstCellX = shownLeft - layout.firstShownColumn * layout.cellPitch;
    layout.bandTop = y + h + 10;
    layout.drawView = options.drawView;

    layout.bandOfRow.fill (0);
    int band = 1;

    for (int row = options.complex ? 0 : GridRow::degree; row < gridRows; ++row)
        layout.bandOfRow[(size_t) row] = band++;

    layout.bandCount = band;
    layout.gridCard = { 8, gridTop, width - 16, layout.bandTop + band * layout.rowPitch + 12 - gridTop };

    // Two rows of eight scenes.
    const auto sceneWidth = (float) (width - 22) / 8.0f;
    const auto sceneTop = layout.gridCard.getBottom() + 11;

    for (int k = 0; k < ArpTabLayout::sceneCountInRow; ++k)
    {
        const auto column = k % 8;
        const auto sceneLeft = 12 + juce::roundToInt ((float) column * sceneWidth);
        const auto sceneRight = 12 + juce::roundToInt ((float) (column + 1) * sceneWidth) - 2;
        layout.scenes[(size_t) k] = { sceneLeft, sceneTop + (k / 8) * 44, sceneRight - sceneLeft, 36 };
    }

    // Each card: a row of menus and toggles, then one with the knobs.
    constexpr int firstRowHeight = 58, secondRowHeight = 84, gap = 10;
    const auto cellWidth = (right - left - 2 * gap) / 3;
    const auto cell = [&] (int rowTop, int index, int rowHeight) {
        return Rect (left + index * (cellWidth + gap), rowTop, cellWidth, rowHeight);
    };
    const auto placeCard = [&] (Rect& card, int top, Rect& title, Rect& toggle) {
        card = { 8, top, width - 16, 12 + firstRowHeight + 6 + secondRowHeight + 8 };
        const auto titleColumn = narrowColumn (cell (top + 12, 0, firstRowHeight), h);
        title = titleColumn.label;
        toggle = Rect (30, 30).withCentre (titleColumn.comboBox.getCentre());
        return std::pair { top + 12, top + 12 + firstRowHeight + 6 };
    };

    const auto [inputFirst, inputSecond] = placeCard (layout.inputCard, layout.scenes.back().getBottom() + 14, layout.inputTitle, layout.inputToggle);
    layout.inputColumns[0] = narrowColumn (cell (inputFirst, 1, firstRowHeight), h);
    layout.inputColumns[1] = narrowColumn (cell (inputFirst, 2, firstRowHeight), h);
    layout.inputColumns[2] = narrowColumn (cell (inputSecond, 0, secondRowHeight), h);
    layout.inputColumns[3] = narrowColumn (cell (inputSecond, 1, secondRowHeight), h);

    const auto [arpFirst, arpSecond] = placeCard (layout.arpCard, layout.inputCard.getBottom() + 10, layout.arpTitle, layout.arpToggle);
    layout.arpColumns[0] = narrowColumn (cell (arpFirst, 1, firstRowHeight), h);
    layout.arpColumns[1] = narrowColumn (cell (arpFirst, 2, firstRowHeight), h);
    // Two knobs side by side leave the Chord menu room for "Match Chord Type".
    constexpr int knobCellWidth = 76;
    layout.arpColumns[2] = narrowColumn ({ left, arpSecond, knobCellWidth, secondRowHeight }, h);
    layout.arpColumns[3] = narrowColumn ({ left + knobCellWidth + gap, arpSecond, knobCellWidth, secondRowHeight }, h);
    layout.arpColumns[4] = narrowColumn (Rect::leftTopRightBottom (left + 2 * (knobCellWidth + gap), arpSecond, right, arpSecond + secondRowHeight), h);

    layout.contentHeight = layout.arpCard.getBottom() + 10;
    return layout;
}
} // namespace

ArpTabLayout ArpTabLayout::compute (int width, int height, Options options)
{
    if (width < Metrics::narrowWidth)
        return narrowLayout (width, options);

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
    const auto bands = options.complex ? 7 : 5;
    const auto spaceLeft = height - gridTop - 46; // the scene row and its margins

    // Ties change nothing of the grid (the lane menu keeps its "Mod:", the
    // cells end under the toolbar's right end): the spare column for tails
    // is the card's margin beside the last step.
    const auto innerWidth = w - 44;
    layout.labelColumnWidth = 100;
    layout.firstCellX = contentMargin + layout.labelColumnWidth + 10;
    layout.cellPitch = (innerWidth - layout.labelColumnWidth - 10) / 16;
    // Up to half as tall again where the page has the room.
    layout.rowPitch = juce::jmax (layout.cellPitch, juce::jmin (layout.cellPitch * 3 / 2, (spaceLeft - 60) / bands));
    const auto wanted = juce::jmax (p, layout.rowPitch) * bands + 60;
    layout.gridCard = { 8, gridTop, w - 16, juce::jmin (spaceLeft, wanted) };
    layout.spareColumnWidth = layout.gridCard.getRight() - 2 - (layout.firstCellX + gridColumns * layout.cellPitch);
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

    const auto laneMiddle = layout.bandTop + juce::jmax (p, layout.rowPitch) / 2;
    layout.pencil = { contentMargin, laneMiddle - controlHeight / 2, controlHeight, controlHeight };
    layout.laneMenu = { layout.pencil.getRight() + 4, laneMiddle - controlHeight / 2, contentMargin + layout.labelColumnWidth - (layout.pencil.getRight() + 4), controlHeight };

    const auto sceneWidth = (float) (w - 22) / 16.0f;
    const auto sceneY = layout.gridCard.getBottom() + 11;
    const auto sceneHeight = juce::jlimit (32, 48, height - sceneY - 14);

    for (int k = 0; k < sceneCountInRow; ++k)
    {
        const auto left = 12 + juce::roundToInt ((float) k * sceneWidth);
        const auto right = 12 + juce::roundToInt ((float) (k + 1) * sceneWidth) - 2;
        layout.scenes[(size_t) k] = { left, sceneY, right - left, sceneHeight };
    }

    return layout;
}

bool ArpTabLayout::isColumnShown (int column) const noexcept
{
    return column >= firstShownColumn && column < firstShownColumn + shownColumnCount;
}

juce::Rectangle<int> ArpTabLayout::cellBounds (int row, int column) const noexcept
{
    return isColumnShown (column) ? cellPosition (row, column) : juce::Rectangle<int>();
}

juce::Rectangle<int> ArpTabLayout::cellPosition (int row, int column) const noexcept
{
    const auto band = bandOfRow[(size_t) juce::jlimit (0, gridRows - 1, row)];

    if (band == 0 || drawView)
        return {};

    return { firstCellX + column * cellPitch + 1, bandTop + band * rowPitch + 1, cellPitch - 2, rowPitch - 2 };
}

juce::Rectangle<int> ArpTabLayout::laneCellBounds (int column) const noexcept
{
    if (! isColumnShown (column))
        return {};

    const auto height = drawView ? bandCount * rowPitch - 2 : rowPitch - 2;
    return { firstCellX + column * cellPitch + 1, bandTop + 1, cellPitch - 2, height };
}

juce::Rectangle<int> ArpTabLayout::rowLabelBounds (int row) const noexcept
{
    const auto band = bandOfRow[(size_t) juce::jlimit (0, gridRows - 1, row)];

    if (band == 0 || drawView)
        return {};

    return { Metrics::contentMargin, bandTop + band * rowPitch, labelColumnWidth, rowPitch };
}

juce::Rectangle<int> ArpTabLayout::laneLabelArea() const noexcept
{
    return { Metrics::contentMargin, bandTop, labelColumnWidth, bandCount * rowPitch };
}

juce::Rectangle<int> ArpTabLayout::playheadBounds (int column) const noexcept
{
    if (! isColumnShown (column))
        return {};

    return { firstCellX + column * cellPitch - 3, bandTop - 3, cellPitch + 6, bandCount * rowPitch + 6 };
}

juce::Rectangle<int> ArpTabLayout::cellArea() const noexcept
{
    const auto left = firstCellX + firstShownColumn * cellPitch;
    const auto right = juce::jmin (left + shownColumnCount * cellPitch, firstCellX + gridColumns * cellPitch + spareColumnWidth);
    return { left, bandTop, right - left, bandCount * rowPitch };
}

juce::Rectangle<int> ArpTabLayout::spareCellBounds (int row) const noexcept
{
    const auto cell = cellPosition (row, gridColumns);
    return cell.isEmpty() ? cell : cell.withWidth (spareColumnWidth - 2);
}

int ArpTabLayout::rowAtY (int y) const noexcept
{
    if (drawView || y < bandTop)
        return -1;

    const auto band = (y - bandTop) / rowPitch;

    for (int row = 0; row < gridRows; ++row)
        if (bandOfRow[(size_t) row] == band && band > 0)
            return row;

    return -1;
}
