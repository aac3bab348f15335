#include "editor/arp/StepGrid.h"

#include "editor/EditorServices.h"
#include "editor/InfoDescriptions.h"
#include "editor/arp/CellClick.h"
#include "editor/arp/DrawViewCycle.h"
#include "editor/arp/LaneValue.h"
#include "editor/arp/PanelSetup.h"
#include "editor/arp/RowTies.h"
#include "editor/theme/Metrics.h"
#include "editor/theme/PwkLookAndFeel.h"
#include "editor/theme/ThemePalette.h"
#include "engine/Scales.h"
#include "model/ParameterIds.h"

StepGrid::StepGrid (EditorServices& editorServices, const ArpTabLayout& tabLayout)
    : services (editorServices), context (editorServices.context()), layout (tabLayout), laneMenu (editorServices, laneMenuBox)
{
    setInterceptsMouseClicks (false, true);
    buildRows();
    buildLane();
}

void StepGrid::post (const EditFeedback& feedback) { PanelSetup::post (services, feedback); }

void StepGrid::buildRows()
{
    for (int row = 0; row < gridRows; ++row)
    {
        static const char* keys[] = { "row.degree", "row.degree", "row.degree",
                                      "row.chord", "row.step", "row.root" };
        auto* label = rowLabels.add (new juce::Label());
        PanelSetup::addLabel (*this, *label, gridRowName (row), juce::Justification::centredRight);

        for (int column = 0; column < gridColumns; ++column)
        {
            auto* cell = cells.add (new GateButton (row, column));
            PanelSetup::describe (*cell,
                                  juce::String (gridRowName (row)) + " row, step " + juce::String (column + 1),
                                  keys[row]);
            cell->onCellClick = [this] (GateButton& button) {
                handleCellClick (button);
            };
            cell->onPress = [this] (GateButton& button, juce::Point<float> position) {
                handleCellPress (button, position);
            };
            cell->onDrag = [this] (GateButton& button, juce::Point<float> position) {
                return handleCellDrag (button, position);
            };
            cell->onRelease = [this] (GateButton&) { handleCellRelease(); };
            addAndMakeVisible (cell);
        }
    }
}

void StepGrid::buildLane()
{
    for (int column = 0; column < gridColumns; ++column)
    {
        auto* cell = laneCells.add (new CcCellButton (column));
        cell->setHelpText (::describe ("action.cc_cell"));
        cell->onValueChange = [this] (CcCellButton& button, int value) {
            handleLaneValue (button.column, value);
        };
        cell->onLineDraw = [this] (juce::Point<float> position, bool first) {
            handleLaneLine (position, first);
        };
        addAndMakeVisible (cell);
    }

    PanelSetup::describe (pencil, "Draw view", "action.cc_draw_view");
    pencil.onClick = [this] {
        const auto next = nextDrawView ({ drawView, editedLane });
        setDrawView (next.drawView, next.editedLane, true);
    };
    addAndMakeVisible (pencil);

    PanelSetup::describe (laneMenuBox, "Modulation destination", {});
    addAndMakeVisible (laneMenuBox);

    const auto laneListener = [this] (const char* id) {
        auto* parameter = context.parameters.getParameter (id);
        return parameter == nullptr ? nullptr
                                    : std::make_unique<ParameterBinding> (
                                        services.parameterWatcher(), *parameter, [this] (float) { refreshLane(); });
    };
    lane1Attachment = laneListener (ParamIds::arpCcLaneNumber);
    lane2Attachment = laneListener (ParamIds::arpCcLane2Number);
}

//==============================================================================
int StepGrid::gridLength() const
{
    return juce::jlimit (1, gridColumns,
                         context.song.parameterIndex (ParamIds::arpGridLength) + 1);
}

void StepGrid::refreshGrid()
{
    const auto length = gridLength();
    const auto& song = context.song;

    for (auto* cell : cells)
    {
        cell->setCellValue (juce::jlimit (
            0, 13, song.liveCells()[(size_t) cell->row][(size_t) cell->column]));
        cell->setActive (cell->column < length);
    }

    bool ties = false;

    if (song.boolValue (ParamIds::arpTies))
        for (const auto& row : song.liveTies())
            for (int column = 0; column < length; ++column)
                ties = ties || row[(size_t) column] != 0;

    // Tie tails are drawn over the cells, so a change under them shows only
    // when the cell area repaints as a whole.
    if (ties || anyTies)
        repaint (layout.cellArea());

    anyTies = ties;
}

void StepGrid::refreshLane()
{
    const auto length = gridLength();
    const auto& song = context.song;
    const auto destination = song.parameterIndex (
        editedLane == 0 ? ParamIds::arpCcLaneNumber : ParamIds::arpCcLane2Number);

    for (auto* cell : laneCells)
    {
        const auto column = (size_t) cell->column;
        cell->setDrawView (drawView);
        cell->setValue (song.liveLanes()[(size_t) editedLane][column]);
        cell->setGhostValue (song.liveLanes()[(size_t) (1 - editedLane)][column]);
        cell->setActive (cell->column < length && destination != -2);
    }

    laneMenu.refresh (editedLane);
}

void StepGrid::setDrawView (bool on, int lane, bool postMessage)
{
    tieDrag.cancel();
    const DrawViewState state { on, on ? juce::jlimit (0, 1, lane) : 0 };
    drawView = state.drawView;
    editedLane = state.editedLane;
    pencil.setToggleState (drawView, juce::dontSendNotification);
    pencil.setLane (editedLane);
    onLayoutChange();
    refreshLane();
    repaint();

    if (postMessage)
        post (drawViewFeedback (state));
}

void StepGrid::cancelTieDrag() { tieDrag.cancel(); }

void StepGrid::applyTheme()
{
    const auto& palette = ThemePalette::of (*this);
    const auto labelColour = palette.labelText();

    for (auto* label : rowLabels)
        label->setColour (juce::Label::textColourId, labelColour);

    pencil.setColour (juce::TextButton::buttonOnColourId, palette.accent);
    pencil.setColour (juce::TextButton::textColourOnId,
                      palette.accent.contrasting());
}

//==============================================================================
void StepGrid::handleCellClick (GateButton& cell)
{
    if (drawView)
        return;

    // A click on the tail handle ends its drag instead.
    if (tieDrag.isOnHandle())
    {
        applyTieEdit (tieDrag.release());
        return;
    }

    auto& song = context.song;
    CellClickSettings settings;
    settings.tiesOn = song.boolValue (ParamIds::arpTies);
    settings.complex = song.boolValue (ParamIds::arpComplex);
    settings.scaleSize =
        currentScaleSize (song.intValue (ParamIds::root),
                          song.intValue (ParamIds::scale), song.customScale());
    settings.gridLength = gridLength();

    auto live = song.liveLayer();
    const auto result = clickCell (live.cells, live.ties, cell.row, cell.column, settings);

    if (result.changed)
    {
        song.setLiveLayer (live);
        refreshGrid();
    }

    post (result.feedback);
}

void StepGrid::handleCellPress (GateButton& cell, juce::Point<float> position)
{
    auto& song = context.song;

    if (drawView || ! song.boolValue (ParamIds::arpTies))
        return;

    const auto row = (size_t) cell.row;
    const auto length = gridLength();

    if (cell.column == length && tieDrag.beginOnHandle (song.liveCells()[row], song.liveTies()[row], cell.row, length, position.x))
        return;

    tieDrag.beginOnCell (song.liveCells()[row], song.liveTies()[row], cell.row,
                         cell.column, length);
}

bool StepGrid::handleCellDrag (GateButton&, juce::Point<float> position)
{
    if (! tieDrag.isActive())
        return false;

    if (tieDrag.isOnHandle())
        applyTieEdit (tieDrag.dragToX (position.x));
    else
        applyTieEdit (tieDrag.dragToColumn (
            tieDragColumnAt (position.x, (float) layout.firstCellX,
                             (float) layout.cellPitch, gridLength())));

    return tieDrag.hasMoved();
}

void StepGrid::handleCellRelease() { applyTieEdit (tieDrag.release()); }

void StepGrid::applyTieEdit (const std::optional<TieEdit>& edit)
{
    if (! edit.has_value())
        return;

    context.song.editLive ([&edit] (LiveLayer& live) {
        live.cells[(size_t) edit->row] = edit->cells;
        live.ties[(size_t) edit->row] = edit->ties;
    });
    refreshGrid();
    post (edit->feedback);
}

int StepGrid::spareHandleRowAt (juce::Point<float> position) const
{
    const auto length = gridLength();
    const auto spareLeft = layout.firstCellX + length * layout.cellPitch;

    if (drawView || length != gridColumns || ! context.song.boolValue (ParamIds::arpTies) || position.x < (float) spareLeft || position.x >= (float) (spareLeft + layout.spareColumnWidth))
        return -1;

    return layout.rowAtY (juce::roundToInt (position.y));
}

bool StepGrid::hitTest (int x, int y)
{
    return spareHandleRowAt ({ (float) x, (float) y }) >= 0 || Component::hitTest (x, y);
}

void StepGrid::mouseDown (const juce::MouseEvent& e)
{
    // With all 16 columns active the handle is the spare space right of the grid.
    const auto row = spareHandleRowAt (e.position);

    if (row >= 0)
    {
        auto& song = context.song;
        tieDrag.beginOnHandle (song.liveCells()[(size_t) row],
                               song.liveTies()[(size_t) row], row, gridLength(),
                               e.position.x);
    }
}

void StepGrid::mouseDrag (const juce::MouseEvent& e)
{
    if (tieDrag.isOnHandle())
        applyTieEdit (tieDrag.dragToX (e.position.x));
}

void StepGrid::mouseUp (const juce::MouseEvent&)
{
    if (tieDrag.isOnHandle())
        applyTieEdit (tieDrag.release());
}

//==============================================================================
void StepGrid::handleLaneValue (int column, int value)
{
    context.song.editLive ([this, column, value] (LiveLayer& live) {
        live.lanes[(size_t) editedLane][(size_t) column] = value;
    });
    post ({ "Modulation " + juce::String (editedLane + 1) + " row, step " + juce::String (column + 1) + ": " + (value < 0 ? juce::String ("off") : juce::String (value)),
            "action.cc_cell" });
}

void StepGrid::handleLaneLine (juce::Point<float> position, bool first)
{
    if (first)
        laneStroke =
            LaneStroke ({ (float) layout.firstCellX, (float) layout.cellPitch });

    for (const auto& point : laneStroke.moveTo (position, first))
    {
        auto* cell = laneCells[point.column];

        // A stroke past the shown page leaves the steps out of view alone.
        if (! cell->isVisible())
            continue;

        cell->setValueFromY (point.y - (float) cell->getY());
    }
}

//==============================================================================
void StepGrid::layOut()
{
    const auto complex = context.song.boolValue (ParamIds::arpComplex);

    for (int row = 0; row < gridRows; ++row)
    {
        auto* label = rowLabels[row];
        const auto bounds = layout.rowLabelBounds (row);
        label->setBounds (bounds);
        label->setVisible (! bounds.isEmpty());

        if (row <= GridRow::degree)
            label->setText (complex ? "Degree " + juce::String (3 - row)
                                    : juce::String ("Degree"),
                            juce::dontSendNotification);
    }

    for (auto* cell : cells)
    {
        const auto bounds = layout.cellBounds (cell->row, cell->column);
        cell->setBounds (bounds);
        cell->setVisible (! bounds.isEmpty());
    }

    for (auto* cell : laneCells)
    {
        const auto bounds = layout.laneCellBounds (cell->column);
        cell->setBounds (bounds);
        cell->setVisible (! bounds.isEmpty());
    }

    pencil.setBounds (layout.pencil);
    laneMenuBox.setBounds (layout.laneMenu);
    laneMenuBox.setJustificationType (layout.laneMenuText);
}

void StepGrid::paint (juce::Graphics& g)
{
    if (drawView)
        paintLaneScale (g);
}

void StepGrid::paintLaneScale (juce::Graphics& g)
{
    const auto lane = laneCells[0]->getBounds().toFloat();
    const auto clearZone = laneClearZoneHeight (lane.getHeight(), true);
    const auto usable = lane.getHeight() - clearZone;
    const auto area = layout.laneLabelArea().toFloat();

    g.setColour (ThemePalette::of (*this).labelText());
    g.setFont (PwkLookAndFeel::uiFont (Metrics::textHeight));
    g.drawText ("64",
                juce::Rectangle<float> (area.getX(),
                                        lane.getY() + usable / 2.0f - 8.0f,
                                        area.getWidth(), 16.0f),
                juce::Justification::centredRight, false);
    g.drawText ("Off",
                juce::Rectangle<float> (
                    area.getX(), lane.getY() + usable + clearZone / 2.0f - 8.0f,
                    area.getWidth(), 16.0f),
                juce::Justification::centredRight, false);
}

void StepGrid::paintOverChildren (juce::Graphics& g)
{
    if (! drawView && anyTies && context.song.boolValue (ParamIds::arpTies))
        paintTieTails (g);
}

void StepGrid::paintTieTails (juce::Graphics& g)
{
    const auto& song = context.song;
    const auto& palette = ThemePalette::of (*this);
    const auto length = gridLength();
    // A tail from or to a step off the shown page is cut at its edge.
    g.reduceClipRegion (layout.cellArea());

    for (int row = 0; row < gridRows; ++row)
    {
        if (layout.rowLabelBounds (row).isEmpty())
            continue;

        const auto& rowCells = song.liveCells()[(size_t) row];
        const auto& rowTies = song.liveTies()[(size_t) row];

        for (int start = 0; start < length; ++start)
        {
            const auto tail = RowTies::tailLength (rowCells, rowTies, start, length);

            if (tail == 0)
                continue;

            // A tail that wraps ends on the spare column, which says how far it
            // holds.
            const auto wraps = start + tail >= length;
            const auto last = wraps ? length : start + tail;
            const auto first = layout.cellPosition (row, start);
            const auto end = last == gridColumns ? layout.spareCellBounds (row)
                                                 : first.translated ((last - start) * layout.cellPitch, 0);
            const auto shape = first.getUnion (end).toFloat();

            g.setColour (GateButton::litColour (row, palette));
            g.fillRoundedRectangle (shape, Metrics::cellCorner);
            g.setColour (palette.cellOutline());
            g.drawRoundedRectangle (shape, Metrics::cellCorner, 1.0f);

            g.setColour (palette.litText);
            g.setFont (PwkLookAndFeel::uiFont (Metrics::smallTextHeight, juce::Font::bold));
            g.drawText (GateButton::cellText (row, rowCells[(size_t) start]), first,
                        juce::Justification::centred, false);

            if (wraps)
            {
                const auto card = end.toFloat().reduced (3.0f);
                g.setColour (palette.panel);
                g.fillRoundedRectangle (card, Metrics::cellCorner);
                g.setColour (palette.text);
                g.setFont (PwkLookAndFeel::uiFont (Metrics::badgeTextHeight, juce::Font::bold));
                g.drawText (juce::String (tail), card, juce::Justification::centred,
                            false);
            }
        }
    }
}
