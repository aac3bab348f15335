#pragma once

#include "EditorFixture.h"
#include "editor/arp/ArpTab.h"
#include "editor/widgets/InlineDialog.h"
#include "model/ParameterIds.h"

// The editor fixture with the Arp tab in front and a blank grid, so each
// test starts from cells it sets itself.
class ArpTabFixture : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        view().getTabs().setCurrentTabIndex (0);
        auto& song = processor->getEditorContext().song;
        song.editLive ([&] (LiveLayer& live) {
            live.cells = {};
            live.ties = {};
            live.lanes = emptyLanes();
        });
        arp().refreshGrid();
        arp().refreshLane();
        flushMessages();
    }

    ArpTab& arp()
    {
        auto* tab = dynamic_cast<ArpTab*> (view().getTabs().getTabContentComponent (0));
        EXPECT_NE (tab, nullptr);
        return *tab;
    }

    // Settles a parameter change whose relayout runs on a later message.
    void setAndSettle (const char* id, float plainValue)
    {
        setParameter (id, plainValue);
        flushMessages();
    }

    juce::Point<float> cellCentre (int row, int column)
    {
        return arp().getLayout().cellBounds (row, column).toFloat().getCentre();
    }

    void clickCell (int row, int column) { click (arp(), cellCentre (row, column)); }

    InlineDialog* openDialog() { return findChild<InlineDialog> (*editor); }

    void clickDialogButton (InlineDialog& dialog, int result)
    {
        auto* button = dialog.getButton (result);
        ASSERT_NE (button, nullptr);
        click (*button);
        flushMessages();
    }

    int rowCell (int row, int column) const { return processor->getEditorContext().song.liveCells()[(size_t) row][(size_t) column]; }
    int rowTie (int row, int column) const { return processor->getEditorContext().song.liveTies()[(size_t) row][(size_t) column]; }
    float value (const char* id) const { return processor->getEditorContext().song.plainValue (id); }
};
