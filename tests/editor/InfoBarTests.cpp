#include "EditorFixture.h"

#include "model/ParameterIds.h"

namespace
{
class InfoBarMessages : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        clock = juce::Time::currentTimeMillis();
        view().getInfoBar().now = [this] { return clock; };
    }

    juce::int64 clock = 0;
};
} // namespace

TEST_F (InfoBarMessages, StartsWithTheWelcomeText)
{
    EXPECT_EQ (infoText(), "Welcome to Pondwalker. Let's have some fun!");
}

TEST_F (InfoBarMessages, AppendsTheDescriptionOfAKnownKeyOnly)
{
    editor->postMessage ("Copied", "action.copy");
    EXPECT_EQ (infoText(), "Copied - Copies the current Step Grid pattern to an internal clipboard.");

    editor->postMessage ("Copied", "action.not_in_the_table");
    EXPECT_EQ (infoText(), "Copied");

    editor->postMessage ("Copied");
    EXPECT_EQ (infoText(), "Copied");
}

TEST_F (InfoBarMessages, EachMessageStaysThreeSecondsFromItsOwnStart)
{
    auto& bar = view().getInfoBar();
    editor->postMessage ("First", {});
    clock += 2000;
    editor->postMessage ("Second", {});
    EXPECT_EQ (infoText(), "Second");

    clock += 2999;
    bar.expire();
    EXPECT_EQ (infoText(), "Second");

    clock += 1;
    bar.expire();
    EXPECT_EQ (infoText(), "");
    EXPECT_EQ (bar.getMessage(), "");
}

TEST_F (InfoBarMessages, TheWelcomeTextExpiresThroughTheViewTimer)
{
    clock += 3000;
    EXPECT_TRUE (pumpUntil ([&] { return infoText().isEmpty(); }, 500));
}

TEST_F (InfoBarMessages, MessagesWhileTheModelPushesAreHiddenAndTheNextIsShownAtOnce)
{
    auto& song = processor->getEditorContext().song;
    editor->postMessage ("Shown", {});
    {
        const ScopedModelPush push (song);
        editor->postMessage ("Swallowed", "root");
    }
    EXPECT_EQ (infoText(), "Shown");

    editor->postMessage ("Shown again", {});
    EXPECT_EQ (infoText(), "Shown again");
}

TEST_F (InfoBarMessages, APostedMessageLabelsTheEditForUndo)
{
    processor->getEditorContext().song.setPlainValue (ParamIds::arpSwing, 0.3f);
    editor->postMessage ("Swing: 30%", "arpswing");
    pumpUntil ([&] { return processor->getEditorContext().history.canUndo(); }, 1500);

    editor->undo();
    EXPECT_TRUE (infoText().startsWith ("Undo: Swing: 30% - ")) << infoText();
}
