#include "ArrangerTabFixture.h"
#include "editor/arranger/ActionEntryRow.h"
#include "editor/arranger/MarkerRow.h"

namespace
{
class MarkerEditorTest : public ArrangerTabTest
{
protected:
    ActionEntryRow& line (int row, int index) { return *markerEditor().getRow (row)->getLine (index); }
};
} // namespace

TEST_F (MarkerEditorTest, ListsMarkersInPositionOrderWithTheirLines)
{
    addMarker (1, 40);
    addMarker (2, 20);
    song().editMarkers ([&] (Markers& markers) { markers[1].actions.push_back ({ ActionKind::transpose, 0, false, 2, 4, 5, 0 }); });
    addMarker (3, 200); // past the end of 4 bars: stored, not listed
    reloadMarkers();

    ASSERT_EQ (markerEditor().getNumRows(), 3);
    EXPECT_EQ (markerEditor().getRow (1)->getSlot(), 2);
    EXPECT_EQ (markerEditor().getRow (2)->getSlot(), 1);
    EXPECT_EQ (markerEditor().getRow (2)->getNumLines(), 2);
    EXPECT_EQ (markerEditor().getRow (2)->getHeight(), 60);

    auto& first = line (0, 0);
    EXPECT_TRUE (first.positionLabel.isVisible());
    EXPECT_FALSE (first.positionStepper.isVisible());
    EXPECT_FALSE (first.removeMarkerButton.isEnabled());
    EXPECT_EQ (first.positionLabel.getText(), "Bar 1.1");

    auto& third = line (2, 0);
    EXPECT_EQ (third.numberLabel.getText(), "3");
    EXPECT_EQ (third.positionStepper.getValueText(), "3.9");
    EXPECT_TRUE (third.continueToggle.isVisible());

    auto& transpose = line (2, 1);
    EXPECT_TRUE (transpose.unitBox.isVisible());
    EXPECT_EQ (transpose.unitBox.getText(), "Semitones");
    EXPECT_EQ (transpose.amountStepper.getValueText(), "+5");
    EXPECT_FALSE (transpose.sceneBox.isVisible());
}

// Lines built while the window is dark, as a preset's markers are, show
// their values in the dark theme's text colour, readable on its controls.
TEST_F (MarkerEditorTest, LinesBuiltInTheDarkThemeShowTheirValuesInItsColours)
{
    setParameter (ParamIds::theme, 1.0f);
    ASSERT_TRUE (pumpUntil ([this] { return ThemePalette::of (*editor).isDark; }));

    addMarker (1, 40);
    song().editMarkers ([&] (Markers& markers) { markers[1].actions.push_back ({ ActionKind::transpose, 0, false, 2, 4, 5, 0 }); });
    reloadMarkers();

    const auto text = ThemePalette::dark().text;
    EXPECT_EQ (line (1, 0).positionStepper.getValueLabel().findColour (juce::Label::textColourId), text);
    EXPECT_EQ (line (1, 1).amountStepper.getValueLabel().findColour (juce::Label::textColourId), text);
}

TEST_F (MarkerEditorTest, RefreshingTheRowsPostsNothing)
{
    addMarker (1, 16);
    song().editMarkers ([&] (Markers& markers) { markers[1].actions.push_back ({ ActionKind::param, 0, false, ParamKind::gate, 3, 0, 1 }); });
    reloadMarkers();

    markerEditor().refreshFromModel();
    markerEditor().getRow (1)->refresh();
    settle();
    EXPECT_TRUE (nothingShown());
}

TEST_F (MarkerEditorTest, PositionSteppingMovesTheMarkerAndReleaseReorders)
{
    addMarker (1, 16);
    addMarker (2, 32);
    reloadMarkers();

    auto& second = line (1, 0);
    second.positionStepper.setValue (40.0, true);
    EXPECT_EQ (song().markers()[1].stepPos, 40);
    EXPECT_SHOWN ("Marker 3: Bar 3.9", "action.marker_position");

    second.positionStepper.onRelease();
    settle();
    EXPECT_EQ (markerEditor().getRow (1)->getSlot(), 2);
    EXPECT_EQ (markerEditor().getRow (2)->getSlot(), 1);
}

TEST_F (MarkerEditorTest, SixActionsDisablePlusAndPressingItPostsTheLimit)
{
    addMarker (1, 16);
    for (int i = 1; i < maxMarkerActions; ++i)
        song().editMarkers ([&] (Markers& markers) { markers[1].actions.push_back ({ ActionKind::param, 0, false, ParamKind::mode, 1, 0, 1 }); });
    reloadMarkers();

    auto& first = line (1, 0);
    EXPECT_FALSE (first.addEntryButton.isEnabled());
    first.addEntryButton.onClick();
    EXPECT_EQ (song().markers()[1].actions.size(), 6u);
    EXPECT_SHOWN ("Marker 2: entry limit reached", "action.marker_entry_limit");
}

TEST_F (MarkerEditorTest, PlusAddsAChordTypeLineWithTheScenesValueAndMinusRemovesIt)
{
    addMarker (1, 16);
    song().editMarkers ([&] (Markers& markers) { markers[1].actions[0].sceneTarget = 5; });
    song().editScene (5, [&] (Scene& scene) { scene.chordType = 7; });
    reloadMarkers();

    click (line (1, 0).addEntryButton);
    settle();
    ASSERT_EQ (song().markers()[1].actions.size(), 2u);
    EXPECT_EQ (song().markers()[1].actions[1], (MarkerAction { ActionKind::param, 0, false, ParamKind::chordType, 7, 0, 1 }));
    EXPECT_SHOWN ("Marker 2: entry added", "action.marker_entry_add");
    ASSERT_EQ (markerEditor().getRow (1)->getNumLines(), 2);
    EXPECT_EQ (line (1, 1).valueBox.getText(), "Sus2");

    click (line (1, 1).removeEntryButton);
    settle();
    EXPECT_EQ (song().markers()[1].actions.size(), 1u);
    EXPECT_SHOWN ("Marker 2: entry removed", "action.marker_entry_remove");
    EXPECT_EQ (markerEditor().getRow (1)->getNumLines(), 1);
}

TEST_F (MarkerEditorTest, SemitonesTwelveBecomeThreeOctaves)
{
    addMarker (1, 16);
    song().editMarkers ([&] (Markers& markers) { markers[1].actions.push_back ({ ActionKind::transpose, 0, false, 2, 4, 12, 0 }); });
    reloadMarkers();

    auto& transpose = line (1, 1);
    transpose.unitBox.setSelectedId (2, juce::sendNotificationSync);

    EXPECT_EQ (song().markers()[1].actions[1].transposeUnit, 1);
    EXPECT_EQ (song().markers()[1].actions[1].transposeAmount, 3);
    EXPECT_EQ (transpose.amountStepper.getValueText(), "+3");
    EXPECT_SHOWN ("Unit: Octaves", "action.marker_unit");

    transpose.amountStepper.setValue (-2.0, true);
    EXPECT_EQ (song().markers()[1].actions[1].transposeAmount, -2);
    EXPECT_SHOWN ("Amount: " + juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) + "2", "action.marker_amount");
}

TEST_F (MarkerEditorTest, SwitchingALineToParamTakesTheMarkerScenesValue)
{
    addMarker (1, 16);
    song().editMarkers ([&] (Markers& markers) {
        markers[1].actions[0].sceneTarget = 2;
        markers[1].actions.push_back ({ ActionKind::transpose, 0, false, ParamKind::gate, 0, 1, 1 });
    });
    song().editScene (2, [&] (Scene& scene) { scene.gate = 0.25f; });
    reloadMarkers();

    auto& entry = line (1, 1);
    entry.kindBox.setSelectedId (2, juce::sendNotificationSync);

    EXPECT_EQ (song().markers()[1].actions[1].action, ActionKind::param);
    EXPECT_EQ (song().markers()[1].actions[1].paramValue, 4);
    EXPECT_TRUE (entry.valueBox.isVisible());
    EXPECT_EQ (entry.valueBox.getText(), "25%");
    EXPECT_SHOWN ("Marker 2: Gate: 25%", "action.marker_action_kind");

    song().editScene (2, [&] (Scene& scene) { scene.mode = 5; });
    entry.paramKindBox.setSelectedId (ParamKind::mode + 1, juce::sendNotificationSync);
    EXPECT_EQ (song().markers()[1].actions[1].paramValue, 5);
    EXPECT_SHOWN ("Marker 2: Mode: Diverge", "action.marker_param");

    entry.valueBox.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (song().markers()[1].actions[1].paramValue, 0);
    EXPECT_SHOWN ("Marker 2: Mode: Up", "action.marker_param_value");
}

TEST_F (MarkerEditorTest, APentatonicScaleOffersFiveDegrees)
{
    song().editMarkers ([&] (Markers& markers) { markers[0].actions[0].transposeAmount = 6; });
    setParameter (ParamIds::root, 1.0f);
    setParameter (ParamIds::scale, (float) ScaleIndex::pentatonicMinor);
    settle();

    auto& degree = line (0, 0).degreeBox;
    EXPECT_EQ (degree.getNumItems(), 5);
    EXPECT_EQ (degree.getItemText (4), "V");
    EXPECT_EQ (degree.getText(), "V");

    degree.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (song().markers()[0].actions[0].transposeAmount, 1);
    EXPECT_SHOWN ("Marker 1: Degree II", "action.marker_degree");
}

TEST_F (MarkerEditorTest, AddMarkerGoesToTheBarAfterTheLastAndReportsAFullList)
{
    addMarker (1, 32);
    reloadMarkers();

    click (markerEditor().getAddMarkerButton());
    settle();
    EXPECT_TRUE (song().markers()[2].used);
    EXPECT_EQ (song().markers()[2].stepPos, 48);
    EXPECT_SHOWN ("Marker 3: added at Bar 4.1", "action.marker_add");
    EXPECT_EQ (markerEditor().getNumRows(), 3);

    for (int slot = 3; slot < markerSlotCount; ++slot)
        addMarker (slot, slot);
    click (markerEditor().getAddMarkerButton());
    settle();
    EXPECT_SHOWN ("Markers: full (max 10)", "action.marker_full");
}

TEST_F (MarkerEditorTest, ChoosingASceneCancelsASceneForcedByTheHost)
{
    addMarker (1, 16);
    reloadMarkers();
    song().setPlayingSceneOverride (4);
    song().takePreviewDirty();

    line (1, 0).sceneBox.setSelectedId (17, juce::sendNotificationSync);

    EXPECT_EQ (song().markers()[1].actions[0].sceneTarget, MarkerAction::selectedScene);
    EXPECT_EQ (song().playingSceneOverride(), -1);
    EXPECT_TRUE (song().isPreviewDirty());
    EXPECT_SHOWN ("Marker 2: Selected (restart)", "action.marker_scene");

    click (line (1, 0).continueToggle);
    settle();
    EXPECT_TRUE (song().markers()[1].actions[0].sceneContinue);
    EXPECT_SHOWN ("Marker 2: Selected (continue)", "action.marker_scene_continue");
}

TEST_F (MarkerEditorTest, RemovingMarkersKeepsMarkerOne)
{
    addMarker (1, 16);
    reloadMarkers();

    line (0, 0).removeMarkerButton.onClick();
    EXPECT_TRUE (song().markers()[0].used);
    EXPECT_SHOWN ("Marker 1: cannot be removed", "action.marker_locked");

    click (line (1, 0).removeMarkerButton);
    settle();
    EXPECT_FALSE (song().markers()[1].used);
    EXPECT_SHOWN ("Marker 2: removed", "action.marker_remove");
    EXPECT_EQ (markerEditor().getNumRows(), 1);
}

// A Param action's menu offers parameters a marker's playback applies: never
// Arp On, which a stored action may hold but which changes nothing, nor Input.
TEST_F (MarkerEditorTest, TheParameterMenuOffersWhatPlaybackHonours)
{
    MarkerAction param;
    param.action = ActionKind::param;
    param.paramKind = ParamKind::gate;
    song().editMarkers ([&] (Markers& markers) { markers[0].actions.push_back (param); });
    reloadMarkers();

    auto& box = line (0, 1).paramKindBox;
    std::vector<int> offered;

    for (int i = 0; i < box.getNumItems(); ++i)
        offered.push_back (box.getItemId (i) - 1);

    EXPECT_EQ (offered, (std::vector<int> { ParamKind::bass, ParamKind::chordType, ParamKind::voicing, ParamKind::octave,
                                            ParamKind::mode, ParamKind::rate, ParamKind::octaves, ParamKind::gate,
                                            ParamKind::swing, ParamKind::root, ParamKind::scale }));
}
