#include "ArrangerTabFixture.h"
#include "RepaintRecorder.h"

#include "editor/arp/ArpTab.h"
#include "editor/arranger/ActionEntryRow.h"
#include "editor/arranger/MarkerRow.h"
#include "model/Scene.h"

// Edits that reach the song without passing through a view (a generator, the
// history, a host's state) show in every view on the window's next pass.
class ModelEditsShown : public ArrangerTabTest
{
protected:
    ArpTab& arpTab()
    {
        auto* tab = dynamic_cast<ArpTab*> (view().getTabs().getTabContentComponent (0));
        EXPECT_NE (tab, nullptr);
        return *tab;
    }

    juce::Rectangle<int> flagArea (int stepPos) { return roll().getGeometry().flagBounds (stepPos, 0); }

    // The position the marker list shows on a row, -1 for a row it lacks.
    double shownPosition (int row)
    {
        auto* shown = markerEditor().getRow (row);
        return shown != nullptr ? shown->getLine (0)->positionStepper.getValue() : -1.0;
    }
};

TEST_F (ModelEditsShown, AMarkerMovedInTheModelMovesInTheRollAndTheMarkerList)
{
    addMarker (1, 16);
    reloadMarkers();
    ASSERT_EQ (shownPosition (1), 16.0);

    RepaintRecorder recorder (roll());
    song().editMarkers ([] (Markers& markers) { markers[1].stepPos = 40; });
    view().tick();

    EXPECT_TRUE (recorder.covered (flagArea (16)));
    EXPECT_TRUE (recorder.covered (flagArea (40)));
    EXPECT_EQ (shownPosition (1), 40.0);
}

TEST_F (ModelEditsShown, AMarkerAddedInTheModelGetsItsOwnRow)
{
    ASSERT_EQ (markerEditor().getNumRows(), 1);

    song().editMarkers ([] (Markers& markers) {
        markers[3].used = true;
        markers[3].stepPos = 24;
        markers[3].actions = { MarkerAction {} };
    });
    view().tick();

    ASSERT_EQ (markerEditor().getNumRows(), 2);
    EXPECT_EQ (markerEditor().getRow (1)->getSlot(), 3);
    EXPECT_EQ (shownPosition (1), 24.0);
}

TEST_F (ModelEditsShown, ACellSetInTheModelShowsInTheArpGrid)
{
    ASSERT_EQ (arpTab().getCell (GridRow::chord, 4).getCellValue(), 0);

    song().editLive ([] (LiveLayer& live) { live.cells[(size_t) GridRow::chord][4] = 1; });
    view().tick();

    EXPECT_EQ (arpTab().getCell (GridRow::chord, 4).getCellValue(), 1);
}
