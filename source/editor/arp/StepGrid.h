#pragma once

#include "editor/arp/ArpTabLayout.h"
#include "editor/arp/CcCellButton.h"
#include "editor/arp/GateButton.h"
#include "editor/arp/LaneDestinationMenu.h"
#include "editor/arp/LaneStroke.h"
#include "editor/arp/PencilButton.h"
#include "editor/arp/TieDrag.h"
#include "editor/widgets/ItemPickComboBox.h"
#include "editor/widgets/ParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>

class EditorServices;
struct EditorContext;

// The step grid: its note rows with their ties and tie tails, the
// modulation lane with its destination menu, and the pencil that turns the
// lane into the draw view. Spans the tab and places its parts by the tab's
// layout; takes clicks only on its parts and on the spare column where a
// full grid's tail handles sit.
class StepGrid final : public juce::Component
{
public:
    StepGrid (EditorServices& services, const ArpTabLayout& layout);

    // After a switch of the draw view, which changes the tab's layout.
    std::function<void()> onLayoutChange;

    void layOut();
    void refreshGrid();
    void refreshLane();
    void setDrawView (bool on, int lane, bool postMessage);
    void cancelTieDrag();

    bool isDrawView() const noexcept { return drawView; }
    int getEditedLane() const noexcept { return editedLane; }
    // The active columns: the grid length parameter, 1..16.
    int gridLength() const;

    juce::Button& getPencil() noexcept { return pencil; }
    ItemPickComboBox& getLaneMenu() noexcept { return laneMenuBox; }
    GateButton& getCell (int row, int column) noexcept
    {
        return *cells[row * gridColumns + column];
    }
    CcCellButton& getLaneCell (int column) noexcept { return *laneCells[column]; }

    void applyTheme();
    bool hitTest (int x, int y) override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void buildRows();
    void buildLane();

    void handleCellClick (GateButton& cell);
    void handleCellPress (GateButton& cell, juce::Point<float> position);
    bool handleCellDrag (GateButton& cell, juce::Point<float> position);
    void handleCellRelease();
    void applyTieEdit (const std::optional<TieEdit>& edit);
    int spareHandleRowAt (juce::Point<float> position) const;

    void handleLaneValue (int column, int value);
    void handleLaneLine (juce::Point<float> position, bool first);

    void paintTieTails (juce::Graphics&);
    void paintLaneScale (juce::Graphics&);
    void post (const EditFeedback& feedback);

    EditorServices& services;
    EditorContext& context;
    const ArpTabLayout& layout;

    juce::OwnedArray<GateButton> cells;
    juce::OwnedArray<CcCellButton> laneCells;
    juce::OwnedArray<juce::Label> rowLabels;
    PencilButton pencil;
    ItemPickComboBox laneMenuBox;
    LaneDestinationMenu laneMenu;
    std::unique_ptr<ParameterBinding> lane1Attachment, lane2Attachment;

    bool drawView = false;
    int editedLane = 0;
    bool anyTies = false;
    TieDrag tieDrag;
    LaneStroke laneStroke { {} };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepGrid)
};
