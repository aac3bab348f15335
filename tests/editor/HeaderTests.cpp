#include "EditorFixture.h"
#include "MarkerActions.h"

#include "editor/InfoDescriptions.h"
#include "model/ParameterIds.h"

namespace
{
class Header : public EditorFixture
{
protected:
    int rootParameter() const { return processor->getEditorContext().song.intValue (ParamIds::root); }
    int scaleParameter() const { return processor->getEditorContext().song.intValue (ParamIds::scale); }

    void setFirstMarkerActions (std::vector<MarkerAction> actions)
    {
        setParameter (ParamIds::arpArrangerEnabled, 1.0f);
        processor->getEditorContext().song.editMarkers ([&] (Markers& markers) { markers[0].actions = std::move (actions); });
        processor->getEditorContext().song.markPreviewDirty();
    }

    void selectPreset (int itemId)
    {
        header().presets.presetBox.setSelectedId (itemId, juce::sendNotificationSync);
    }
};
} // namespace

TEST_F (Header, RootOffDisablesTheScaleMenuUntilTheNextTickAfterARootIsChosen)
{
    setParameter (ParamIds::root, 0.0f);
    view().tick();
    EXPECT_FALSE (header().scaleMenu.isEnabled());
    EXPECT_FALSE (header().scaleLabel.isEnabled());

    header().rootMenu.setSelectedItemIndex (3, juce::sendNotificationSync);
    EXPECT_EQ (rootParameter(), 3);
    view().tick();
    EXPECT_TRUE (header().scaleMenu.isEnabled());
    EXPECT_EQ (infoText(), "Root: D - " + describe ("root"));
}

TEST_F (Header, MenuChangesPostTheirValueKeys)
{
    header().rootMenu.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_TRUE (infoText().startsWith ("Root: Off - No key lock.")) << infoText();

    // Every scale's message has its own description.
    for (int index = 0; index < header().scaleMenu.getNumItems(); ++index)
    {
        header().scaleMenu.setSelectedItemIndex (index, juce::sendNotificationSync);
        const auto text = header().scaleMenu.getText();
        EXPECT_TRUE (infoText().startsWith ("Scale: " + text + " - ")) << infoText();
        EXPECT_EQ (scaleParameter(), index);
    }
}

TEST_F (Header, APassedRootMarkerShowsInTheMenuWithoutChangingTheParameter)
{
    const auto root = rootParameter();
    const struct
    {
        int value, shownIndex;
    } cases[] = { { 5, 5 }, { 0, 0 }, { 40, 12 } };

    for (const auto& c : cases)
    {
        setFirstMarkerActions ({ MarkerAction {}, paramAction (ParamKind::root, c.value) });
        ASSERT_TRUE (playUntilThePlayheadRuns());
        view().tick();
        EXPECT_EQ (header().rootMenu.getSelectedItemIndex(), c.shownIndex) << c.value;
        EXPECT_EQ (rootParameter(), root);
    }

    setFirstMarkerActions ({ sceneAction (0) });
    view().tick();
    EXPECT_EQ (header().rootMenu.getSelectedItemIndex(), root);
}

TEST_F (Header, TheLastScaleMarkerWinsAndEndsWhenTheArrangerIsOff)
{
    const auto scale = scaleParameter();
    setFirstMarkerActions ({ MarkerAction {}, paramAction (ParamKind::scale, 3), paramAction (ParamKind::scale, 99) });
    ASSERT_TRUE (playUntilThePlayheadRuns());
    view().tick();
    EXPECT_EQ (header().scaleMenu.getSelectedItemIndex(), 15);
    EXPECT_EQ (header().getMarkerScale(), 15);

    setParameter (ParamIds::arpArrangerEnabled, 0.0f);
    view().tick();
    EXPECT_EQ (header().scaleMenu.getSelectedItemIndex(), scale);
    EXPECT_EQ (header().getMarkerScale(), -1);
}

TEST_F (Header, EditScaleIsAnActionThatLeavesTheScaleAlone)
{
    const auto scale = scaleParameter();
    const auto menu = header().scaleMenu.buildPopupMenu();
    juce::String lastText;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        lastText = it.getItem().text;

    EXPECT_EQ (lastText, "Edit scale...");

    header().scaleMenu.handlePopupResult (1000);
    flushMessages();
    EXPECT_EQ (scaleParameter(), scale);
    EXPECT_EQ (header().scaleMenu.getSelectedId(), scale + 1);
    EXPECT_TRUE (infoText().startsWith ("Edit scale - ")) << infoText();
}

TEST_F (Header, EditScaleIsBlockedWhileAMarkerForcesAnotherScale)
{
    setParameter (ParamIds::scale, 0.0f);
    setFirstMarkerActions ({ MarkerAction {}, paramAction (ParamKind::scale, 4) });
    ASSERT_TRUE (playUntilThePlayheadRuns());
    view().tick();

    header().handleScalePick (1000);
    EXPECT_EQ (infoText(), "Edit scale: unavailable - " + describe ("action.edit_scale_blocked"));
}

TEST_F (Header, StartsOnTheDefaultPresetWithSave)
{
    EXPECT_EQ (header().presets.presetBox.getText(), "Default");
    EXPECT_EQ (header().presets.saveButton.getButtonText(), "Save");
    EXPECT_EQ (header().presets.getSelectedPresetId(), "0ea384eb");
}

TEST_F (Header, PreviousAndNextWrapAroundTheList)
{
    auto& presets = header().presets;
    const auto n = presets.presetBox.getNumItems();
    ASSERT_GT (n, 2);

    selectPreset (n);
    presets.selectNext();
    EXPECT_EQ (presets.presetBox.getSelectedId(), 1);
    presets.selectPrevious();
    EXPECT_EQ (presets.presetBox.getSelectedId(), n);

    presets.presetBox.setSelectedId (0, juce::dontSendNotification);
    presets.selectPrevious();
    EXPECT_EQ (presets.presetBox.getSelectedId(), n);
    presets.presetBox.setSelectedId (0, juce::dontSendNotification);
    presets.selectNext();
    EXPECT_EQ (presets.presetBox.getSelectedId(), 1);
}

TEST_F (Header, APresetLoadShowsOnlyItsOwnMessageAfterTheParameterBurst)
{
    auto& presets = header().presets;
    editor->postMessage ("Before", {});
    click (presets.nextButton);

    const auto name = presets.presetBox.getText();
    EXPECT_EQ (infoText(), "Before"); // the load's own parameter messages stay quiet
    EXPECT_TRUE (pumpUntil ([&] { return infoText() == "Preset loaded: \"" + name + "\""; }, 1000)) << infoText();
}

TEST_F (Header, SaveReadsEditWhileAUserPresetIsSelected)
{
    auto& presets = header().presets;
    auto& library = processor->getEditorContext().presets;
    const auto id = library.saveNew ("Mine");
    ASSERT_TRUE (id.isNotEmpty());
    presets.refreshPresetBox();
    EXPECT_EQ (presets.presetBox.getText(), "Default");

    selectPreset (presets.presetBox.getNumItems());
    EXPECT_EQ (presets.saveButton.getButtonText(), "Edit");
    EXPECT_EQ (presets.getSelectedPresetId(), id);
    EXPECT_TRUE (presets.lastPresetWasUser);

    selectPreset (1);
    EXPECT_EQ (presets.saveButton.getButtonText(), "Save");
    library.remove (id);
}
