#include "EditorFixture.h"

#include "editor/widgets/InlineDialog.h"
#include "model/ParameterIds.h"

namespace
{
class Shortcuts : public EditorFixture
{
protected:
    // One recorded edit: swing moved and announced, then settled.
    void makeOneEdit (float swing)
    {
        setParameter (ParamIds::arpSwing, swing);
        editor->postMessage ("Swing edit", "arpswing");
        ASSERT_TRUE (pumpUntil ([&] { return processor->getEditorContext().history.canUndo(); }, 1500));
    }

    float swing() const { return processor->getEditorContext().song.plainValue (ParamIds::arpSwing); }
};
} // namespace

TEST_F (Shortcuts, UndoAndRedoKeysPostTheirMessages)
{
    const auto before = swing();
    makeOneEdit (before + 0.2f);

    EXPECT_TRUE (pressKey (commandKey ('z')));
    EXPECT_FLOAT_EQ (swing(), before);
    EXPECT_TRUE (infoText().startsWith ("Undo: Swing edit - Takes back your last edit.")) << infoText();

    EXPECT_TRUE (pressKey (commandKey ('z', true)));
    EXPECT_FLOAT_EQ (swing(), before + 0.2f);
    EXPECT_TRUE (infoText().startsWith ("Redo: Swing edit - ")) << infoText();

    EXPECT_TRUE (pressKey (commandKey ('z')));
    EXPECT_TRUE (pressKey (commandKey ('y')));
    EXPECT_FLOAT_EQ (swing(), before + 0.2f);
}

TEST_F (Shortcuts, EmptyHistoriesSaySo)
{
    pressKey (commandKey ('z'));
    EXPECT_EQ (infoText(), "Nothing to undo - Keeps your last 100 edits. Starts fresh when a project loads.");
    pressKey (commandKey ('y'));
    EXPECT_EQ (infoText(), "Nothing to redo - Redo brings back edits you just undid. A new edit clears them.");
}

TEST_F (Shortcuts, AreUsedUpWithoutEffectWhileADialogIsOpen)
{
    const auto before = swing();
    makeOneEdit (before + 0.2f);
    auto& dialog = editor->showInlineDialog ("Title", "Message");
    dialog.addButton ("OK", 1);

    EXPECT_TRUE (pressKey (commandKey ('z')));
    EXPECT_FLOAT_EQ (swing(), before + 0.2f);

    dialog.close();
    EXPECT_TRUE (pressKey (commandKey ('z')));
    EXPECT_FLOAT_EQ (swing(), before);
}

TEST_F (Shortcuts, OtherKeysAreNotConsumed)
{
    EXPECT_FALSE (pressKey (juce::KeyPress ('z')));
    EXPECT_FALSE (pressKey (commandKey ('x')));
}
