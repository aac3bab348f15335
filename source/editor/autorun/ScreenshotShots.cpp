// The screens the autorun pass shoots, in order. To add a screen, append a
// ScreenshotShot to the list below: a name (the PNG's file stem, lower case
// with dashes, e.g. "arp-tab-expanded"), a prepare function that puts the
// window in that state through the ShotStage (select a tab, open a panel or
// dialog, set parameters), and, when the state would leak into the next
// shot, a cleanup function. The pass shoots each shot in the light and the
// dark theme at 100 % and 150 %, with a chord held and the transport
// playing, and writes <name>-<theme>-<percent>.png.
#include "editor/autorun/ScreenshotShots.h"

#include "editor/EditorServices.h"
#include "editor/MainView.h"
#include "editor/widgets/InlineDialog.h"

namespace
{
void showSampleDialog (ShotStage& stage)
{
    auto& dialog = stage.services.showInlineDialog ("Save Preset", "Name for the preset:");
    dialog.addTextEditor ("name", "Evening Walk", "Preset name:");
    dialog.addButton ("Save As", 1);
    dialog.addButton ("Cancel", 0);
    dialog.onResult = [] (int, InlineDialog* d) { d->close(); };
}
} // namespace

std::vector<ScreenshotShot> screenshotShots()
{
    return {
        { "arp-tab", [] (ShotStage& s) { s.selectTab ("Arp"); } },
        { "arranger-tab", [] (ShotStage& s) { s.selectTab ("Arranger"); } },
        { "settings-tab", [] (ShotStage& s) { s.selectTab ("Settings"); } },
        { "inline-dialog",
          [] (ShotStage& s) {
              s.selectTab ("Arp");
              showSampleDialog (s);
          },
          [] (ShotStage& s) { s.closeOverlays(); } },
        { "root-menu",
          [] (ShotStage& s) { s.view.getHeader().rootMenu.showPopup(); },
          [] (ShotStage& s) { s.closeOverlays(); },
          400 },
        { "scale-menu",
          [] (ShotStage& s) { s.view.getHeader().scaleMenu.showPopup(); },
          [] (ShotStage& s) { s.closeOverlays(); },
          400 },
    };
}
