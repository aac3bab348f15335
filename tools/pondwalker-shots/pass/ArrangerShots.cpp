#include "pass/ArrangerShots.h"

#include "editor/EditorServices.h"
#include "editor/MainView.h"
#include "editor/arranger/ArrangerTab.h"
#include "model/ParameterIds.h"

namespace
{
// "ARR - Gathering": nine markers over the song.
constexpr const char* arrangementPresetId = "4c93d0e8";

ArrangerTab& arrangerTab (ShotStage& stage) { return stage.view.getArrangerTab(); }

void showArrangement (ShotStage& stage)
{
    stage.loadPreset (arrangementPresetId);
    stage.selectTab ("Arranger");
}

juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position, juce::Point<float> downAt,
                               juce::ModifierKeys mods)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &component, &component, now, downAt, now, 1, position != downAt };
}

// Picks up the flag of the second listed marker and holds it one bar on.
void holdSecondFlag (ShotStage& stage)
{
    showArrangement (stage);
    auto& roll = arrangerTab (stage).getRollView();
    const auto& song = stage.services.context().song;
    const auto& geometry = roll.getGeometry();

    for (int slot = 1; slot < markerSlotCount; ++slot)
    {
        const auto& marker = song.markers()[(size_t) slot];

        if (! marker.used || marker.stepPos >= RollGeometry::columnsPerPage)
            continue;

        const auto from = geometry.flagBounds (marker.stepPos, 0).toFloat().getCentre();
        const auto to = juce::Point<float> ((float) geometry.columnX (juce::jmin (63, marker.stepPos + 6) + 0.5),
                                            from.y);
        roll.mouseDown (mouseEventAt (roll, from, from, juce::ModifierKeys::leftButtonModifier));
        roll.mouseDrag (mouseEventAt (roll, to, from, juce::ModifierKeys::leftButtonModifier));
        return;
    }
}

void releaseFlag (ShotStage& stage)
{
    auto& roll = arrangerTab (stage).getRollView();
    roll.mouseUp (mouseEventAt (roll, {}, {}, {}));
}

void setArranger (ShotStage& stage, bool on)
{
    stage.services.context().song.setPlainValue (ParamIds::arpArrangerEnabled, on ? 1.0f : 0.0f);
}

// A marker with Param and Transpose lines, scrolled into view.
void showActionLines (ShotStage& stage)
{
    showArrangement (stage);
    auto& song = stage.services.context().song;
    song.editMarkers ([] (Markers& markers) {
        auto& actions = markers[1].actions;
        actions.resize (1);
        actions.push_back ({ ActionKind::param, 0, false, ParamKind::gate, 7, 0, 1 });
        actions.push_back ({ ActionKind::transpose, 0, false, 2, 4, -5, 0 });
        actions.push_back ({ ActionKind::param, 0, false, ParamKind::mode, 2, 0, 1 });
        actions.push_back ({ ActionKind::transpose, 0, false, 2, 4, 1, 1 });
    });

    auto& editor = arrangerTab (stage).getMarkerEditor();
    editor.rebuild();
    editor.getViewport().setViewPosition (0, MarkerEditor::lineHeight);
}

void setFollowPitch (ShotStage& stage, bool on)
{
    auto& toggle = arrangerTab (stage).getRollView().getFollowPitchToggle();

    if (toggle.getToggleState() != on)
        toggle.triggerClick();
}
} // namespace

void appendArrangerShots (std::vector<ScreenshotShot>& shots)
{
    shots.push_back ({ "arranger-song", showArrangement });
    shots.push_back ({ "arranger-flag-drag", holdSecondFlag, releaseFlag });
    shots.push_back ({ "arranger-off",
                       [] (ShotStage& s) {
                           showArrangement (s);
                           setArranger (s, false);
                       },
                       [] (ShotStage& s) { setArranger (s, true); } });
    shots.push_back ({ "arranger-marker-lines", showActionLines });
    shots.push_back ({ "arranger-follow-pitch",
                       [] (ShotStage& s) {
                           showArrangement (s);
                           setFollowPitch (s, true);
                       },
                       [] (ShotStage& s) { setFollowPitch (s, false); }, 400 });
}
