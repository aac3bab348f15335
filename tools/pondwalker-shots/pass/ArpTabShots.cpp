#include "pass/ArpTabShots.h"

#include "editor/EditorServices.h"
#include "editor/MainView.h"
#include "editor/arp/ArpTab.h"
#include "editor/arp/FreeRateDialog.h"
#include "model/ParameterIds.h"

#include <memory>

namespace
{
ArpTab* arpTab (ShotStage& stage)
{
    stage.selectTab ("Arp");
    return dynamic_cast<ArpTab*> (stage.view.getTabs().getTabContentComponent (0));
}

// Each shot edits the song for its picture and puts the song back after it.
ScreenshotShot songShot (const juce::String& name, std::function<void (SongModel&, ArpTab&)> edit, int settleMs = 400)
{
    auto saved = std::make_shared<SongSnapshot>();

    return { name,
             [saved, edit] (ShotStage& stage) {
                 auto& song = stage.services.context().song;
                 *saved = song.makeSnapshot();

                 if (auto* tab = arpTab (stage))
                     edit (song, *tab);
             },
             [saved] (ShotStage& stage) {
                 if (auto* tab = arpTab (stage))
                     tab->setDrawView (false, 0, false);

                 stage.services.context().song.restoreSnapshot (*saved);
             },
             settleMs };
}

void fillLanes (SongModel& song)
{
    song.setPlainValue (ParamIds::arpCcLaneNumber, 74.0f);
    song.setPlainValue (ParamIds::arpCcLane2Number, -1.0f);

    song.editLive ([] (LiveLayer& live) {
        for (int column = 0; column < gridColumns; ++column)
        {
            live.lanes[0][(size_t) column] = column % 5 == 3 ? -1 : 20 + (column * 37) % 107;
            live.lanes[1][(size_t) column] = 40 + column * 5;
        }
    });
}

void holdWrappedTail (SongModel& song)
{
    song.setPlainValue (ParamIds::arpTies, 1.0f);
    song.setPlainValue (ParamIds::arpGridLength, 11.0f);
    song.editLive ([] (LiveLayer& live) {
        auto& cells = live.cells;
        auto& ties = live.ties;
        cells = {};
        ties = {};
        cells[GridRow::step] = { 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0 };
        ties[GridRow::step][11] = ties[GridRow::step][0] = ties[GridRow::step][1] = 1;
        cells[GridRow::degree][6] = 3;
        ties[GridRow::degree][7] = 1;
        cells[GridRow::chord][3] = 1;
    });
}
} // namespace

std::vector<ScreenshotShot> arpTabShots()
{
    return {
        songShot ("arp-tab-expanded", [] (SongModel& song, ArpTab&) { song.setPlainValue (ParamIds::arpComplex, 1.0f); }),
        songShot ("arp-tab-ties",
                  [] (SongModel& song, ArpTab& tab) {
                      holdWrappedTail (song);
                      tab.refreshGrid();
                  }),
        songShot ("arp-tab-draw-lane-1",
                  [] (SongModel& song, ArpTab& tab) {
                      fillLanes (song);
                      tab.setDrawView (true, 0, false);
                  }),
        songShot ("arp-tab-draw-lane-2",
                  [] (SongModel& song, ArpTab& tab) {
                      fillLanes (song);
                      tab.setDrawView (true, 1, false);
                  }),
        { "arp-tab-free-rate",
          [] (ShotStage& stage) {
              arpTab (stage);
              openFreeRateDialog (stage.services);
          },
          [] (ShotStage& stage) { stage.closeOverlays(); } },
        { "arp-tab-playhead", [] (ShotStage& stage) { arpTab (stage); }, {}, 600 },
    };
}
