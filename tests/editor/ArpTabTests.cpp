#include "ArpTabFixture.h"

#include "model/Arrangement.h"

TEST_F (ArpTabFixture, FreeRateDialogCancelLeavesTheRateAndRestoresALiveSpeed)
{
    setAndSettle (ParamIds::arpRate, 3.0f);
    arp().getRateMenu().handlePopupResult (15);
    flushMessages();
    auto* dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getTitle(), "Free Rate");
    dialog->getKnob().setValue (12.0, juce::sendNotificationSync);
    EXPECT_EQ (value (ParamIds::arpFreeHz), 2.0f) << "not Free at opening: the knob only fills the field";
    EXPECT_EQ (dialog->getText ("hz"), "12.0");
    clickDialogButton (*dialog, 0);
    EXPECT_EQ (value (ParamIds::arpRate), 3.0f);
    EXPECT_EQ (openDialog(), nullptr);

    // Already Free: the knob plays at once and Cancel puts the speed back.
    setAndSettle (ParamIds::arpRate, (float) ParamIds::freeRateIndex);
    EXPECT_EQ (arp().getRateMenu().getText(), "Free: 2.0 Hz");
    arp().getRateMenu().handlePopupResult (15);
    flushMessages();
    dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->getKnob().setValue (8.0, juce::sendNotificationSync);
    EXPECT_NEAR (value (ParamIds::arpFreeHz), 8.0f, 0.01f);
    EXPECT_TRUE (infoText().startsWith ("Rate: 8.0 Hz")) << infoText();
    clickDialogButton (*dialog, 0);
    EXPECT_NEAR (value (ParamIds::arpFreeHz), 2.0f, 0.01f);
    EXPECT_EQ (arp().getRateMenu().getText(), "Free: 2.0 Hz");

    // OK takes the typed number; text that is not a number is the minimum.
    setAndSettle (ParamIds::arpRate, 3.0f);
    arp().getRateMenu().handlePopupResult (15);
    flushMessages();
    dialog = openDialog();
    ASSERT_NE (dialog, nullptr);
    dialog->getTextEditor ("hz")->setText ("fast");
    clickDialogButton (*dialog, 1);
    EXPECT_EQ (value (ParamIds::arpRate), (float) ParamIds::freeRateIndex);
    EXPECT_NEAR (value (ParamIds::arpFreeHz), 0.1f, 0.001f);
    EXPECT_TRUE (infoText().startsWith ("Rate: 0.1 Hz")) << infoText();
    EXPECT_EQ (arp().getRateMenu().getText(), "Free: 0.1 Hz");
}

TEST_F (ArpTabFixture, ScopeMenuDropsThePlusAndShowsSwingOnlyForTheHostValue)
{
    arp().getScopeMenu().setSelectedId (5, juce::sendNotificationSync);
    EXPECT_EQ (value (ParamIds::arpRandomizeScope), 4.0f);
    EXPECT_TRUE (infoText().startsWith ("Scope: Swing")) << infoText();

    setAndSettle (ParamIds::arpRandomizeScope, 10.0f);
    EXPECT_EQ (arp().getScopeMenu().getText(), "Swing only");
}

TEST_F (ArpTabFixture, SpiceTurnsDangerousAbovePointEight)
{
    auto& knob = arp().getSpiceKnob();

    // A change from elsewhere (the host, the Arranger tab's knob) changes
    // the look only.
    setAndSettle (ParamIds::arpSpice, 0.8f);
    EXPECT_FALSE ((bool) knob.getProperties()["dangerMode"]);
    EXPECT_FALSE (infoText().startsWith ("Spice")) << infoText();

    // One pixel up is one 60th of the range: 0.8 becomes 0.82.
    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    press (knob, centre);
    drag (knob, centre.translated (0.0f, -1.0f));
    release (knob, centre.translated (0.0f, -1.0f));

    EXPECT_TRUE ((bool) knob.getProperties()["dangerMode"]);
    EXPECT_TRUE (infoText().startsWith ("Spice: 82% - Danger Zone!")) << infoText();
}

TEST_F (ArpTabFixture, SceneButtonsSwitchAndReturnToTheSameGrid)
{
    clickCell (GridRow::root, 9);
    click (arp().getSceneButton (2));
    flushMessages();
    EXPECT_EQ (processor->getEditorContext().song.currentSceneIndex(), 2);
    EXPECT_TRUE (arp().getSceneButton (2).isSelected());
    EXPECT_TRUE (infoText().startsWith ("Scene 3")) << infoText();

    click (arp().getSceneButton (0));
    flushMessages();
    EXPECT_EQ (rowCell (GridRow::root, 9), 1);
    EXPECT_EQ (arp().getCell (GridRow::root, 9).getCellValue(), 1);
}

TEST_F (ArpTabFixture, FollowTracksThePlayingSceneAndStaysWhenSwitchedOff)
{
    setAndSettle (ParamIds::arpArrangerEnabled, 1.0f);
    auto& song = processor->getEditorContext().song;
    song.editMarkers ([&] (Markers& markers) {
        markers[1].used = true;
        markers[1].stepPos = 4;
        markers[1].actions.front().sceneTarget = 5;
    });

    click (arp().getFollowToggle());
    EXPECT_TRUE (processor->getEditorContext().requests.followPlayingScene);

    // 120 bpm at 48 kHz: a 16th is 6000 samples; play past step 4.
    holdNotes ({ 60 });
    processor->refreshPreview();
    playBlocks (70);
    pumpUntil ([&] { return song.currentSceneIndex() == 5; }, 500);
    EXPECT_EQ (song.currentSceneIndex(), 5);
    EXPECT_TRUE (arp().getSceneButton (5).isSelected());
    EXPECT_GE (arp().getPlayheadColumn(), 0);

    click (arp().getFollowToggle());
    EXPECT_FALSE (processor->getEditorContext().requests.followPlayingScene);
    playHead.timeInSamples = 0;
    playBlocks (2);
    flushMessages();
    EXPECT_EQ (song.currentSceneIndex(), 5);
}

TEST_F (ArpTabFixture, HostTriggersAreServedByTheTimerAndReset)
{
    auto& song = processor->getEditorContext().song;
    const auto blank = song.captureLiveScene();

    setParameter (ParamIds::arpRandomize, 1.0f);
    playBlocks (1);
    pumpUntil ([&] { return value (ParamIds::arpRandomize) < 0.5f; }, 500);
    EXPECT_EQ (value (ParamIds::arpRandomize), 0.0f);
    EXPECT_TRUE (infoText().startsWith ("Randomized")) << infoText();
    EXPECT_NE (song.captureLiveScene(), blank) << "the blank grid was randomized";

    for (int row = 0; row < gridRows; ++row)
        for (int column = 0; column < gridColumns; ++column)
            EXPECT_EQ (arp().getCell (row, column).getCellValue(), song.liveCells()[(size_t) row][(size_t) column])
                << "the grid shows the new cells: row " << row << ", column " << column;

    setParameter (ParamIds::arpMutate, 1.0f);
    playBlocks (1);
    pumpUntil ([&] { return value (ParamIds::arpMutate) < 0.5f; }, 500);
    EXPECT_EQ (value (ParamIds::arpMutate), 0.0f);
    EXPECT_TRUE (infoText().startsWith ("Mutated")) << infoText();
}

TEST_F (ArpTabFixture, MarkerOverridesShowOnTheControlsOnlyWhilePlaying)
{
    setAndSettle (ParamIds::arpArrangerEnabled, 1.0f);
    setAndSettle (ParamIds::arpMode, 0.0f);
    MarkerAction mode;
    mode.action = ActionKind::param;
    mode.paramKind = ParamKind::mode;
    mode.paramValue = 3;
    processor->getEditorContext().song.editMarkers ([&] (Markers& markers) { markers[0].actions.push_back (mode); });

    holdNotes ({ 60 });
    processor->refreshPreview();
    playBlocks (4);
    flushMessages();
    EXPECT_EQ (arp().getModeMenu().getText(), "Down-Up");
    EXPECT_EQ (value (ParamIds::arpMode), 0.0f) << "the override is shown, not written";

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    playHead.playing = false;
    processor->processBlock (audio, midi);
    flushMessages();
    EXPECT_EQ (arp().getModeMenu().getText(), "Up");
}

// A Length step dims or lights the columns in the same click: the grid reads
// the new length, not the one the step replaced.
TEST_F (ArpTabFixture, LengthStepsDimAndLightTheColumnsAtOnce)
{
    setAndSettle (ParamIds::arpCcLaneNumber, 1.0f);
    auto& length = arp().getLengthStepper();
    ASSERT_TRUE (arp().getCell (0, 15).isActive());
    ASSERT_TRUE (arp().getLaneCell (15).isActive());

    click (length.getDecrementButton());
    EXPECT_FALSE (arp().getCell (0, 15).isActive());
    EXPECT_TRUE (arp().getCell (0, 14).isActive());
    EXPECT_FALSE (arp().getLaneCell (15).isActive());

    click (length.getIncrementButton());
    EXPECT_TRUE (arp().getCell (0, 15).isActive());
    EXPECT_TRUE (arp().getLaneCell (15).isActive());
}

// The keyboard and a screen reader reach the tab's controls as the eye
// reads them: toolbar, cards, the grid's tool row, the grid, the scenes.
TEST_F (ArpTabFixture, FocusOrderFollowsTheScreenTopToBottom)
{
    const auto order = juce::FocusTraverser().getAllComponents (&arp());
    const auto indexOf = [&order] (juce::Component& component) {
        return std::distance (order.begin(), std::find (order.begin(), order.end(), &component));
    };

    juce::Component* const topToBottom[] = { &arp().getSpiceKnob(), &arp().getModeMenu(),
                                             &arp().getLengthStepper(), &arp().getPencil(),
                                             &arp().getCell (GridRow::step, 0), &arp().getSceneButton (0) };

    for (size_t i = 0; i < std::size (topToBottom); ++i)
        ASSERT_LT (indexOf (*topToBottom[i]), (std::ptrdiff_t) order.size()) << "control " << i << " is not reached";

    for (size_t i = 1; i < std::size (topToBottom); ++i)
        EXPECT_LT (indexOf (*topToBottom[i - 1]), indexOf (*topToBottom[i])) << "control " << i;
}

namespace
{
// Counts the gestures the processor reports to its host.
struct GestureCounter final : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }

    int gestures = 0;
};
} // namespace

// Cancel with nothing changed: nothing to put back, so no message and no
// gesture reaches the host. Escape cancels too, whether the dialog or its
// field (which has the keyboard focus once it shows) hears it, and goes no
// further.
TEST_F (ArpTabFixture, FreeRateDialogCancelledUnchangedPostsNothing)
{
    enum class Ending
    {
        cancel,
        escapeInTheDialog,
        escapeInTheField
    };

    setAndSettle (ParamIds::arpRate, (float) ParamIds::freeRateIndex);
    GestureCounter counter;
    processor->addListener (&counter);

    for (const auto ending : { Ending::cancel, Ending::escapeInTheDialog, Ending::escapeInTheField })
    {
        SCOPED_TRACE ((int) ending);
        arp().getRateMenu().handlePopupResult (15);
        flushMessages();
        auto* dialog = openDialog();
        ASSERT_NE (dialog, nullptr);
        markShown();
        const juce::KeyPress escape (juce::KeyPress::escapeKey);

        if (ending == Ending::cancel)
            clickDialogButton (*dialog, 0);
        else if (ending == Ending::escapeInTheDialog)
            EXPECT_TRUE (dialog->keyPressed (escape));
        else
            EXPECT_TRUE (dialog->getTextEditor ("hz")->keyPressed (escape));

        flushMessages();
        EXPECT_EQ (openDialog(), nullptr);
        EXPECT_TRUE (nothingShown()) << infoText();
        EXPECT_EQ (counter.gestures, 0);
    }

    processor->removeListener (&counter);
}
