#include "EditorFixture.h"

#include "editor/presets/PresetPanel.h"

#include <vector>

namespace
{
void removeUserPresetFiles()
{
    const auto folder = PresetLibrary::defaultUserPresetFile().getParentDirectory();

    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "UserPresets*"))
        file.deleteFile();
}

class HeaderState : public EditorFixture
{
protected:
    void SetUp() override
    {
        removeUserPresetFiles();
        EditorFixture::SetUp();
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        removeUserPresetFiles();
    }

    PresetControls& presets() { return header().presets; }
    int factoryCount() const { return processor->getEditorContext().presets.factoryCount(); }

    // Selects a preset in the box without loading it.
    void selectWithoutLoading (int index)
    {
        presets().presetBox.setSelectedId (index + 1, juce::dontSendNotification);
        presets().updateSelectionState();
    }

    PresetPanel* openPanel()
    {
        click (presets().presetBox);
        pumpUntil ([this] { return findPanel() != nullptr; }, 500);
        return findPanel();
    }

    PresetPanel* findPanel() { return findChild<PresetPanel> (view()); }
};
} // namespace

TEST_F (HeaderState, ShowsTheChordWhileItPlays)
{
    EXPECT_EQ (header().statusLabel.getText(), "");

    ASSERT_TRUE (playUntilThePlayheadRuns());
    EXPECT_TRUE (pumpUntil ([this] { return header().statusLabel.getText().isNotEmpty(); }, 1000));
    // The held C major chord, fitted to the default scale of C minor.
    EXPECT_EQ (header().statusLabel.getText(), "Playing: C4 D#4 G4");
}

TEST_F (HeaderState, ThePresetPanelMarksTheCurrentPresetAlone)
{
    ASSERT_GE (factoryCount(), 3);
    selectWithoutLoading (2);

    auto* panel = openPanel();
    ASSERT_NE (panel, nullptr);
    ASSERT_FALSE (panel->isShowingUser());

    std::vector<int> currentRows;

    for (int row = 0; row < (int) panel->shownItems().size(); ++row)
        if (panel->isCurrentRow (row))
            currentRows.push_back (row);

    EXPECT_EQ (currentRows, std::vector<int> { 2 });
}

// Another instance deleted the selected preset and saved one of the same
// name: the box follows the name, not the old place in the list.
TEST_F (HeaderState, AGoneIdFallsBackToThePresetWithTheRememberedName)
{
    auto& library = processor->getEditorContext().presets;
    library.saveNew ("A");
    const auto goneId = library.saveNew ("B");
    presets().refreshPresetBox();
    selectWithoutLoading (factoryCount() + 1);
    ASSERT_EQ (presets().presetBox.getText(), "B");

    PondwalkerAudioProcessor other;
    other.getEditorContext().presets.reload();
    ASSERT_TRUE (other.getEditorContext().presets.remove (goneId));
    other.getEditorContext().presets.saveNew ("C");
    const auto newId = other.getEditorContext().presets.saveNew ("B");

    ASSERT_NE (openPanel(), nullptr);
    EXPECT_EQ (presets().presetBox.getText(), "B");
    EXPECT_EQ (presets().presetBox.getSelectedId(), factoryCount() + 3);
    EXPECT_EQ (presets().getSelectedPresetId(), newId);
}
