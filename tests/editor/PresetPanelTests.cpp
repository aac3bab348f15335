#include "EditorFixture.h"

#include "editor/presets/PresetPanel.h"
#include "editor/presets/PresetSaveDialog.h"
#include "editor/theme/TextWidth.h"
#include "editor/theme/ThemePalette.h"
#include "editor/widgets/InlineDialog.h"
#include "model/ParameterIds.h"

namespace
{
juce::File userFile()
{
    return PresetLibrary::defaultUserPresetFile();
}

void removeUserFiles()
{
    for (const auto& file : userFile().getParentDirectory().findChildFiles (juce::File::findFiles, false, "UserPresets*"))
        file.deleteFile();
}

// The preset names in the user file, in file order.
juce::StringArray namesInFile()
{
    juce::StringArray names;
    const auto document = juce::JSON::parse (userFile());

    if (auto* presets = document.getProperty ("presets", {}).getArray())
        for (const auto& preset : *presets)
            names.add (preset.getProperty ("name", {}).toString());

    return names;
}

InlineDialog* openDialogOf (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* dialog = dynamic_cast<InlineDialog*> (child); dialog != nullptr && dialog->isVisible())
            return dialog;

    return nullptr;
}

PresetPanel* openPanelOf (MainView& view) { return findChild<PresetPanel> (view); }

// A second plug-in instance with its window open, as a host holds it.
struct SecondInstance
{
    SecondInstance()
    {
        editor.reset (dynamic_cast<PondwalkerAudioProcessorEditor*> (processor.createEditorIfNeeded()));
        // Beside the first window: a window on top hides the one below from the pointer.
        editor->setTopLeftPosition (1000, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    ~SecondInstance()
    {
        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    // A click as the window's peer receives it.
    void click (juce::Component& target)
    {
        auto* peer = editor->getPeer();
        const auto at = editor->getLocalPoint (&target, target.getLocalBounds().toFloat().getCentre());

        for (auto mods : { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier),
                           juce::ModifierKeys() })
            peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods,
                                    juce::MouseInputSource::defaultPressure,
                                    juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    PresetControls& presets() { return editor->getMainView().getHeader().presets; }

    PondwalkerAudioProcessor processor;
    std::unique_ptr<PondwalkerAudioProcessorEditor> editor;
};

class Presets : public EditorFixture
{
protected:
    void SetUp() override
    {
        removeUserFiles();
        prepareUserFile();
        EditorFixture::SetUp();
    }

    void TearDown() override
    {
        EditorFixture::TearDown();
        removeUserFiles();
    }

    virtual void prepareUserFile() {}

    PresetControls& presets() { return header().presets; }
    PresetPanel* panel() { return openPanelOf (view()); }
    InlineDialog* dialog() { return openDialogOf (*editor); }
    int factoryCount() { return processor->getEditorContext().presets.factoryCount(); }

    PresetPanel& openPanel()
    {
        click (presets().presetBox);
        pumpUntil ([this] { return panel() != nullptr; }, 500);
        auto* opened = panel();
        EXPECT_NE (opened, nullptr);
        return *opened;
    }

    InlineDialog& openSaveDialog()
    {
        click (presets().saveButton);
        flushMessages();
        auto* opened = dialog();
        EXPECT_NE (opened, nullptr);
        return *opened;
    }

    void choose (int result)
    {
        auto* button = dialog()->getButton (result);
        ASSERT_NE (button, nullptr) << result;
        click (*button);
        flushMessages();
    }

    void saveAs (const juce::String& name)
    {
        openSaveDialog().getTextEditor ("name")->setText (name);
        choose (1);
    }

    // Selects a preset and, when that loads one, waits for its load message,
    // which comes a little later and would otherwise replace what a test
    // checks next.
    void select (int index)
    {
        const auto loads = presets().presetBox.getSelectedId() != index + 1;
        presets().presetBox.setSelectedId (index + 1, juce::sendNotificationSync);
        const auto loaded = "Preset loaded: \"" + presets().presetBox.getText() + "\"";

        if (loads)
            EXPECT_TRUE (pumpUntil ([&] { return infoText() == loaded; })) << infoText();

        flushMessages();
    }

    void deleteSelected()
    {
        openSaveDialog();
        choose (3);
        choose (1);
    }

    static juce::StringArray buttonTexts (const InlineDialog& d)
    {
        juce::StringArray texts;

        for (int result = 0; result < 4; ++result)
            if (auto* button = d.getButton (result))
                texts.add (button->getButtonText());

        return texts;
    }
};

class DamagedUserFile : public Presets
{
protected:
    static constexpr const char* damaged = "{\"presets\": [ {\"id\": \"12345678\", \"name\": \"Half wr";

    void prepareUserFile() override
    {
        userFile().getParentDirectory().createDirectory();
        userFile().replaceWithText (damaged);
    }
};
} // namespace

TEST (PresetPanelLayout, AnchorsUnderThePresetRowAndFitsItsRows)
{
    const juce::Rectangle<int> box { 573, 15, 132, 26 }, previous { 548, 15, 22, 26 };
    EXPECT_EQ (PresetPanelLayout::anchorFor (box, previous), juce::Rectangle<int> (548, 15, 157, 26));
    EXPECT_EQ (PresetPanelLayout::anchorFor (box, {}), box);

    struct Case
    {
        int rows, maxBottom, height;
    };

    // Every row in view when there is room; at least 70 high.
    for (const auto& c : { Case { 0, 702, 82 }, Case { 1, 702, 82 }, Case { 3, 702, 130 }, Case { 40, 702, 657 },
                           Case { 40, 100, 70 } })
    {
        const auto layout = PresetPanelLayout::compute (PresetPanelLayout::anchorFor (box, previous), c.rows, 0, c.maxBottom);
        EXPECT_EQ (layout.card, juce::Rectangle<int> (548, 45, 157, c.height)) << c.rows << " " << c.maxBottom;

        if (c.height == PresetPanelLayout::contentHeight (c.rows))
            EXPECT_EQ (layout.list.getHeight(), juce::jmax (c.rows, 1) * PresetPanelLayout::rowHeight) << c.rows;
    }

    const auto layout = PresetPanelLayout::compute ({ 548, 15, 157, 26 }, 3, 0, 702);
    EXPECT_EQ (layout.systemTab, juce::Rectangle<int> (556, 57, 67, 24));
    EXPECT_EQ (layout.userTab, juce::Rectangle<int> (629, 57, 68, 24));
    EXPECT_EQ (layout.list, juce::Rectangle<int> (556, 87, 141, 72));
}

TEST (PresetPanelLayout, GrowsLeftForItsWidestRowButStaysInTheView)
{
    const juce::Rectangle<int> anchor { 548, 15, 157, 26 };

    struct Case
    {
        int rowWidth, x;
    };

    // The list is inset 8 on either side; the right edge stays under the box.
    for (const auto& c : { Case { 100, 548 }, Case { 141, 548 }, Case { 200, 489 }, Case { 5000, 8 } })
    {
        const auto layout = PresetPanelLayout::compute (anchor, 3, c.rowWidth, 702);
        EXPECT_EQ (layout.card.getX(), c.x) << c.rowWidth;
        EXPECT_EQ (layout.card.getRight(), anchor.getRight()) << c.rowWidth;
        EXPECT_EQ (layout.list.getWidth(), layout.card.getWidth() - 16) << c.rowWidth;
    }
}

TEST (PresetPanelLayout, ScrollsTheCurrentRowToTheMiddleWithinTheList)
{
    EXPECT_EQ (PresetPanelLayout::centredScrollY (0, 40, 240), 0);
    EXPECT_EQ (PresetPanelLayout::centredScrollY (20, 40, 240), 20 * 24 - 108);
    EXPECT_EQ (PresetPanelLayout::centredScrollY (39, 40, 240), 40 * 24 - 240);
    EXPECT_EQ (PresetPanelLayout::centredScrollY (2, 3, 240), 0);
}

TEST (PresetSaveDialog, SelectsTheOldPositionAfterADeleteElseDefault)
{
    EXPECT_EQ (PresetSaveDialog::itemAfterDelete (41, 43, 0), 42);
    EXPECT_EQ (PresetSaveDialog::itemAfterDelete (42, 42, 0), 1);
    EXPECT_EQ (PresetSaveDialog::itemAfterDelete (-1, 42, 0), 1);
    EXPECT_EQ (PresetSaveDialog::itemAfterDelete (5, 3, -1), 0);
}

TEST_F (Presets, ThePanelOpensOnSystemWithTheCurrentPresetAndAnEmptyUserTab)
{
    auto& p = openPanel();
    EXPECT_FALSE (p.isShowingUser());
    ASSERT_EQ ((int) p.shownItems().size(), factoryCount());
    EXPECT_EQ (p.shownItems()[0].name, "Default");
    EXPECT_EQ (p.getList().getSelectedRow(), 0);
    EXPECT_TRUE (p.hasKeyboardFocus (true));
    EXPECT_EQ (p.getLayout().card.getY(), presets().presetBox.getBottom() + 4);
    EXPECT_LE (p.getLayout().card.getBottom(), view().getHeight() - MainView::headerHeight);

    // Every factory name is shown whole, even bold as the current one.
    const auto rowFont = PwkLookAndFeel::uiFont (15.0f, juce::Font::bold);
    const auto rowRoom = (float) (p.getList().getVisibleRowWidth() - 16);

    for (const auto& item : p.shownItems())
        EXPECT_LE (textWidth (rowFont, item.name), rowRoom) << item.name;

    EXPECT_GE (p.getLayout().card.getX(), 8);
    const auto width = p.getLayout().card.getWidth();

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_TRUE (p.isShowingUser());
    EXPECT_TRUE (p.shownItems().empty());
    EXPECT_EQ (p.getLayout().card.getWidth(), width) << "the card keeps its width on the other tab";
    EXPECT_EQ (p.getLayout().card.getHeight(), PresetPanelLayout::contentHeight (0));
    EXPECT_TRUE (presets().lastPresetWasUser);

    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::leftKey)));
    EXPECT_FALSE (p.isShowingUser());
    EXPECT_FALSE (presets().lastPresetWasUser);
}

TEST_F (Presets, ClickingARowLoadsItAndEscapeOrAPressOutsideLoadsNothing)
{
    openPanel();
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    flushMessages();
    EXPECT_EQ (panel(), nullptr);

    auto& p = openPanel();
    click (p, { 100.0f, 400.0f });
    flushMessages();
    EXPECT_EQ (panel(), nullptr);
    EXPECT_EQ (presets().presetBox.getText(), "Default");

    auto& again = openPanel();
    auto& list = again.getList();
    click (list, list.getRowPosition (1, true).getCentre().toFloat());
    EXPECT_TRUE (pumpUntil ([this] { return infoText() == "Preset loaded: \"Empty\""; }, 1000)) << infoText();
    EXPECT_EQ (panel(), nullptr);
    EXPECT_EQ (presets().presetBox.getText(), "Empty");
}

TEST_F (Presets, AFactoryPresetOffersOnlySaveAsAndAnEmptyNameKeepsTheDialogOpen)
{
    auto& d = openSaveDialog();
    EXPECT_EQ (d.getTitle(), "Save Preset");
    EXPECT_EQ (d.getMessage(), "Name for the preset:");
    EXPECT_EQ (d.getText ("name"), "");
    EXPECT_EQ (buttonTexts (d), juce::StringArray ({ "Cancel", "Save As" }));

    d.getTextEditor ("name")->setText ("   ");
    choose (1);
    EXPECT_NE (dialog(), nullptr);
    EXPECT_FALSE (userFile().exists());

    choose (0);
    EXPECT_EQ (dialog(), nullptr);
    EXPECT_FALSE (userFile().exists());
}

TEST_F (Presets, AThemeChangeWhileThePanelOrTheDialogIsOpenRecoloursThem)
{
    setParameter (ParamIds::theme, 1.0f);
    ASSERT_TRUE (pumpUntil ([this] { return ThemePalette::of (*editor).isDark; }));

    auto& p = openPanel();
    setParameter (ParamIds::theme, 0.0f);
    const auto& light = ThemePalette::light();
    // The window follows the theme on its next tick.
    pumpUntil ([&] { return p.getUserButton().findColour (juce::TextButton::buttonColourId) == light.panel; });
    EXPECT_EQ (p.getSystemButton().findColour (juce::ComboBox::outlineColourId), light.accent) << "the active tab";
    EXPECT_EQ (p.getSystemButton().findColour (juce::TextButton::textColourOffId), light.accent);
    EXPECT_EQ (p.getUserButton().findColour (juce::ComboBox::outlineColourId), light.outline);
    EXPECT_EQ (p.getUserButton().findColour (juce::TextButton::buttonColourId), light.panel);
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    flushMessages();

    auto& d = openSaveDialog();
    d.getTextEditor ("name")->setText ("Evening", false);
    setParameter (ParamIds::theme, 1.0f);
    const auto& dark = ThemePalette::dark();
    auto& field = *d.getTextEditor ("name");
    pumpUntil ([&] { return field.findColour (juce::TextEditor::backgroundColourId) == dark.inset; });
    EXPECT_EQ (field.findColour (juce::TextEditor::backgroundColourId), dark.inset);
    EXPECT_EQ (field.findColour (juce::TextEditor::textColourId), dark.text);
    EXPECT_EQ (field.findColour (juce::TextEditor::highlightedTextColourId), dark.text);
    choose (0);
}

TEST_F (Presets, SaveAsWritesTheUserFileAndSelectsTheNewPresetWithoutLoading)
{
    setParameter (ParamIds::arpSwing, 0.3f);
    saveAs ("  Night Drive ");

    EXPECT_EQ (dialog(), nullptr);
    EXPECT_EQ (namesInFile(), juce::StringArray ({ "Night Drive" }));
    EXPECT_EQ (presets().presetBox.getText(), "Night Drive");
    EXPECT_EQ (presets().presetBox.getSelectedId(), factoryCount() + 1);
    EXPECT_EQ (presets().saveButton.getButtonText(), "Edit");
    EXPECT_TRUE (presets().lastPresetWasUser);
    EXPECT_EQ (infoText(), "Preset saved: \"Night Drive\"");
    EXPECT_FLOAT_EQ (processor->getEditorContext().song.plainValue (ParamIds::arpSwing), 0.3f);

    auto& p = openPanel();
    EXPECT_TRUE (p.isShowingUser());
    ASSERT_EQ (p.shownItems().size(), 1u);
    EXPECT_EQ (p.getList().getSelectedRow(), 0);
}

TEST_F (Presets, AfterAUserPresetANewWindowOpensThePanelOnUser)
{
    saveAs ("Night Drive");
    select (factoryCount());
    closeEditor();
    openEditor();
    EXPECT_TRUE (openPanel().isShowingUser());
    pressKey (juce::KeyPress (juce::KeyPress::escapeKey));
    flushMessages();

    select (1);
    closeEditor();
    openEditor();
    EXPECT_FALSE (openPanel().isShowingUser());
}

TEST_F (Presets, TheButtonReadsEditForAUserPresetAndSaveForAFactoryOne)
{
    saveAs ("Mine");
    select (0);
    EXPECT_EQ (presets().saveButton.getButtonText(), "Save");
    select (factoryCount());
    EXPECT_EQ (presets().saveButton.getButtonText(), "Edit");

    // ">" on the last preset wraps to the first.
    click (presets().nextButton);
    EXPECT_EQ (presets().presetBox.getSelectedId(), 1);
    EXPECT_TRUE (pumpUntil ([this] { return infoText() == "Preset loaded: \"Default\""; }, 1000)) << infoText();
}

TEST_F (Presets, OverwriteRenamesAndKeepsTheIdAndPlace)
{
    saveAs ("First");
    saveAs ("Second");
    select (factoryCount());
    const auto id = processor->getEditorContext().presets.entries()[(size_t) factoryCount()].id;

    auto& d = openSaveDialog();
    EXPECT_EQ (d.getText ("name"), "First");
    EXPECT_EQ (buttonTexts (d), juce::StringArray ({ "Cancel", "Save As", "Overwrite", "Delete" }));
    d.getTextEditor ("name")->setText ("Renamed");
    choose (2);

    EXPECT_EQ (namesInFile(), juce::StringArray ({ "Renamed", "Second" }));
    EXPECT_EQ (processor->getEditorContext().presets.entries()[(size_t) factoryCount()].id, id);
    EXPECT_EQ (presets().presetBox.getText(), "Renamed");
    EXPECT_EQ (infoText(), "Preset updated: \"Renamed\"");
}

TEST_F (Presets, DeleteAsksFirstThenSelectsTheOldPositionOrDefault)
{
    saveAs ("A");
    saveAs ("B");
    saveAs ("C");
    select (factoryCount() + 1);

    openSaveDialog();
    choose (3);
    auto* confirm = dialog();
    ASSERT_NE (confirm, nullptr);
    EXPECT_EQ (confirm->getTitle(), "Are you sure?");
    EXPECT_EQ (confirm->getMessage(), "\"B\" will be permanently deleted.");
    EXPECT_EQ (buttonTexts (*confirm), juce::StringArray ({ "Cancel", "Delete" }));
    EXPECT_EQ (confirm->getButton (1)->findColour (juce::TextButton::textColourOffId),
               ThemePalette::of (*confirm).danger);
    choose (0);
    EXPECT_EQ (namesInFile().size(), 3);

    deleteSelected();
    EXPECT_EQ (namesInFile(), juce::StringArray ({ "A", "C" }));
    EXPECT_EQ (presets().presetBox.getText(), "C");

    // The last one in the list: "Default" is selected and loaded.
    setParameter (ParamIds::arpSwing, 0.4f);
    deleteSelected();
    EXPECT_EQ (namesInFile(), juce::StringArray ({ "A" }));
    EXPECT_EQ (presets().presetBox.getText(), "Default");
    EXPECT_FLOAT_EQ (processor->getEditorContext().song.plainValue (ParamIds::arpSwing), 0.0f);
    EXPECT_TRUE (pumpUntil ([this] { return infoText() == "Preset loaded: \"Default\""; }, 1000)) << infoText();
}

TEST_F (Presets, TwoInstancesSavingNeverLoseEachOthersPresets)
{
    SecondInstance other;
    flushMessages();

    saveAs ("From One");

    other.click (other.presets().saveButton);
    flushMessages();
    auto* otherDialog = openDialogOf (*other.editor);
    ASSERT_NE (otherDialog, nullptr);
    otherDialog->getTextEditor ("name")->setText ("From Two");
    other.click (*otherDialog->getButton (1));
    flushMessages();

    EXPECT_EQ (namesInFile(), juce::StringArray ({ "From One", "From Two" }));

    // This instance's panel shows both when it opens.
    auto& p = openPanel();
    ASSERT_EQ (p.shownItems().size(), 2u);
    EXPECT_EQ (p.shownItems()[1].name, "From Two");
}

TEST_F (Presets, ADeleteInOneInstanceIsSeenByTheOtherAndNeverUndoneByItsOverwrite)
{
    saveAs ("Shared");
    SecondInstance other;
    flushMessages();
    auto& otherPresets = other.presets();
    otherPresets.presetBox.setSelectedId (factoryCount() + 1, juce::sendNotificationSync);
    flushMessages();
    ASSERT_EQ (otherPresets.presetBox.getText(), "Shared");

    deleteSelected();
    EXPECT_EQ (namesInFile(), juce::StringArray());

    // The other window still shows it selected; its overwrite is refused.
    other.click (otherPresets.saveButton);
    flushMessages();
    auto* otherDialog = openDialogOf (*other.editor);
    ASSERT_NE (otherDialog, nullptr);
    other.click (*otherDialog->getButton (2));
    flushMessages();
    EXPECT_EQ (openDialogOf (*other.editor), otherDialog);
    EXPECT_EQ (namesInFile(), juce::StringArray());
    other.click (*otherDialog->getButton (0));
    flushMessages();

    other.click (otherPresets.presetBox);
    flushMessages();
    auto* otherPanel = openPanelOf (other.editor->getMainView());
    ASSERT_NE (otherPanel, nullptr);
    otherPanel->setTab (true);
    EXPECT_TRUE (otherPanel->shownItems().empty());
}

TEST_F (DamagedUserFile, ShowsAnEmptyUserListAndIsKeptAsABackupBeforeTheNextSave)
{
    auto& p = openPanel();
    p.setTab (true);
    EXPECT_TRUE (p.shownItems().empty());
    EXPECT_TRUE (pressKey (juce::KeyPress (juce::KeyPress::escapeKey)));
    flushMessages();

    saveAs ("Fresh");
    EXPECT_EQ (namesInFile(), juce::StringArray ({ "Fresh" }));

    const auto backup = userFile().getSiblingFile ("UserPresets.json.bak");
    ASSERT_TRUE (backup.existsAsFile());
    EXPECT_EQ (backup.loadFileAsString(), damaged);
}
