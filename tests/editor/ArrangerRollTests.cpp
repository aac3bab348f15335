#include "ArrangerTabFixture.h"
#include "editor/arranger/FlagDrag.h"
#include "model/Arrangement.h"

#include <set>

TEST_F (ArrangerTabTest, ClickingTheRollAddsAMarkerOnThatColumn)
{
    click (roll(), columnPoint (17));

    ASSERT_TRUE (song().markers()[1].used);
    EXPECT_EQ (song().markers()[1].stepPos, 17);
    EXPECT_SHOWN ("Marker 2: added at Bar 2.2", "action.marker_add");
    EXPECT_TRUE (song().isPreviewDirty() || processor->getEditorContext().patterns.followPitch.getGeneration() > 0);

    settle();
    EXPECT_EQ (markerEditor().getNumRows(), 2);
}

TEST_F (ArrangerTabTest, ClickPastTheArrangementEndAddsNothing)
{
    setParameter (ParamIds::arpLength, 1.0f); // 2 bars
    settle();
    markShown();

    click (roll(), columnPoint (40));

    EXPECT_FALSE (song().markers()[1].used);
    EXPECT_TRUE (nothingShown());
}

TEST_F (ArrangerTabTest, AFullMarkerListRefusesTheAdd)
{
    for (int slot = 1; slot < markerSlotCount; ++slot)
        addMarker (slot, slot * 2);
    reloadMarkers();

    click (roll(), columnPoint (40));

    EXPECT_SHOWN ("Markers: full (max 10)", "action.marker_full");
}

TEST_F (ArrangerTabTest, RightClickRemovesAFlagButNeverMarkerOne)
{
    addMarker (3, 20);
    reloadMarkers();

    rightClick (roll(), flagPoint (0));
    EXPECT_TRUE (song().markers()[0].used);
    EXPECT_SHOWN ("Marker 1: cannot be removed", "action.marker_locked");

    click (roll(), flagPoint (0));
    EXPECT_SHOWN ("Marker 1: locked at start", "action.marker_locked");
    EXPECT_EQ (roll().getDraggedSlot(), -1);

    rightClick (roll(), flagPoint (20));
    EXPECT_FALSE (song().markers()[3].used);
    EXPECT_SHOWN ("Marker 2: removed", "action.marker_remove");
}

TEST_F (ArrangerTabTest, DraggingAFlagSnapsToColumnsAndReleasingPostsThePosition)
{
    addMarker (2, 16);
    reloadMarkers();

    press (roll(), flagPoint (16));
    EXPECT_EQ (roll().getDraggedSlot(), 2);
    drag (roll(), columnPoint (37));
    EXPECT_EQ (song().markers()[2].stepPos, 37);
    release (roll(), columnPoint (37));

    EXPECT_SHOWN ("Marker 2: Bar 3.6", "action.marker_move");
    EXPECT_EQ (roll().getDraggedSlot(), -1);

    // A flag released where it was picked up still reports its place.
    markShown();
    click (roll(), flagPoint (37));
    EXPECT_EQ (song().markers()[2].stepPos, 37);
    EXPECT_SHOWN ("Marker 2: Bar 3.6", "action.marker_move");
}

TEST_F (ArrangerTabTest, SixBarsOfferTwoPagesAndPageTwoEndsAtBarSixStepSixteen)
{
    setParameter (ParamIds::arpLength, 5.0f);
    settle();

    auto& pages = roll().getPageBox();
    EXPECT_TRUE (pages.isItemEnabled (1));
    EXPECT_TRUE (pages.isItemEnabled (2));
    EXPECT_FALSE (pages.isItemEnabled (3));
    EXPECT_FALSE (pages.isItemEnabled (4));

    pages.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (roll().getPage(), 1);

    addMarker (1, 70);
    reloadMarkers();
    const juce::Point<float> farRight { roll().getGeometry().getGrid().getRight() - 1.0f, columnPoint (0).y };
    press (roll(), flagPoint (70));
    drag (roll(), farRight);
    release (roll(), farRight);

    EXPECT_EQ (song().markers()[1].stepPos, 95);
    EXPECT_SHOWN ("Marker 2: Bar 6.16", "action.marker_move");
}

TEST_F (ArrangerTabTest, AFlagHeldRightOfTheGridCarriesToTheNextPageAndStopsAtTheLast)
{
    setParameter (ParamIds::arpLength, 7.0f); // 8 bars: two pages
    addMarker (1, 10);
    reloadMarkers();

    const juce::Point<float> right { roll().getGeometry().getGrid().getRight() + 2.0f, columnPoint (0).y };
    press (roll(), flagPoint (10));
    drag (roll(), right);
    EXPECT_EQ (song().markers()[1].stepPos, 63);
    EXPECT_EQ (roll().getPage(), 0);

    rollClockMs += FlagDrag::carryDelayMs;
    flushMessages();
    EXPECT_EQ (roll().getPage(), 1);
    EXPECT_EQ (roll().getPageBox().getSelectedId(), 2);
    EXPECT_EQ (song().markers()[1].stepPos, 127);

    // The next carry is due on the window's next pass, which finds no page to go to.
    rollClockMs += FlagDrag::carryDelayMs;
    flushMessages();
    EXPECT_EQ (roll().getPage(), 1);
    release (roll(), right);
    EXPECT_SHOWN ("Marker 2: Bar 8.16", "action.marker_move");
}

TEST_F (ArrangerTabTest, LengthChangesPostTheLengthAndLeaveAVanishedPage)
{
    setParameter (ParamIds::arpLength, 10.0f);
    settle();
    auto& length = roll().getLengthStepper();
    click (length.getIncrementButton());
    settle();
    EXPECT_SHOWN ("Length: 12 bars", "arplength");
    roll().getPageBox().setSelectedId (3, juce::sendNotificationSync);

    for (int i = 0; i < 11; ++i)
        click (length.getDecrementButton());
    settle();

    EXPECT_EQ (song().intValue (ParamIds::arpLength), 0);
    EXPECT_SHOWN ("Length: 1 bar", "arplength");
    EXPECT_EQ (roll().getPage(), 0);
    EXPECT_EQ (roll().getPageBox().getSelectedId(), 1);
}

TEST_F (ArrangerTabTest, TheArrangerSwitchEnablesTheArrangerControlsTogether)
{
    setParameter (ParamIds::arpArrangerEnabled, 0.0f);
    settle();

    for (auto* c : std::initializer_list<juce::Component*> { &roll().getSpiceKnob(), &roll().getRandomizeButton(),
                                                             &roll().getMutateButton(), &roll().getModeBox(),
                                                             &roll().getLengthStepper(), &roll().getFollowPitchToggle(),
                                                             &roll().getDragButton(), &markerEditor() })
        EXPECT_FALSE (c->isEnabled()) << c->getTitle();

    EXPECT_TRUE (roll().getArrangerSwitch().isEnabled());
    EXPECT_TRUE (roll().getPageBox().isEnabled());

    click (roll().getArrangerSwitch());
    settle();
    EXPECT_TRUE (song().boolValue (ParamIds::arpArrangerEnabled));
    EXPECT_TRUE (roll().getRandomizeButton().isEnabled());
    EXPECT_TRUE (markerEditor().isEnabled());
    EXPECT_SHOWN ("Arranger: On", "arparrangerenabled.on");
}

TEST_F (ArrangerTabTest, FollowPitchPicksThePreviewSet)
{
    EXPECT_TRUE (processor->getEditorContext().patterns.fixedRootWanted.load());

    click (roll().getFollowPitchToggle());
    EXPECT_FALSE (processor->getEditorContext().patterns.fixedRootWanted.load());
    EXPECT_SHOWN ("Follow pitch: On", "action.follow_pitch");

    click (roll().getFollowPitchToggle());
    EXPECT_TRUE (processor->getEditorContext().patterns.fixedRootWanted.load());
    EXPECT_SHOWN ("Follow pitch: Off", "action.follow_pitch");
}

TEST_F (ArrangerTabTest, RandomizeBuildsAnArrangementInTheChosenMode)
{
    roll().getModeBox().setSelectedId (3, juce::sendNotificationSync);
    EXPECT_SHOWN ("Randomize: Degrees only", "action.randomize_mode");

    click (roll().getRandomizeButton());
    EXPECT_SHOWN ("Placed markers, randomized degrees", "action.randomize_degrees");
    EXPECT_GT (Arrangement::countMarkers (song().markers()), 1);

    settle();
    EXPECT_EQ (markerEditor().getNumRows(), Arrangement::countMarkers (song().markers()));
}

TEST_F (ArrangerTabTest, TurningSpiceUpSwitchesTheKnobToItsDangerLook)
{
    setParameter (ParamIds::arpSpice, 0.5f);
    auto& knob = roll().getSpiceKnob();
    EXPECT_FALSE ((bool) knob.getProperties()["dangerMode"]);

    const auto centre = knob.getLocalBounds().getCentre().toFloat();
    press (knob, centre);
    drag (knob, centre.translated (0.0f, -400.0f));
    release (knob, centre.translated (0.0f, -400.0f));

    EXPECT_FLOAT_EQ (song().plainValue (ParamIds::arpSpice), 1.0f);
    EXPECT_TRUE ((bool) knob.getProperties()["dangerMode"]);
    EXPECT_SHOWN ("Spice: 100%", "arpspice.danger");

    // A change from elsewhere updates the look without a message.
    markShown();
    setParameter (ParamIds::arpSpice, 0.8f);
    EXPECT_FALSE ((bool) knob.getProperties()["dangerMode"]);
    EXPECT_TRUE (nothingShown());
}

TEST_F (ArrangerTabTest, UndoTakesBackAMarkerAddedOnTheRoll)
{
    auto& history = processor->getEditorContext().history;
    history.commit();

    click (roll(), columnPoint (20));
    settle();
    ASSERT_EQ (markerEditor().getNumRows(), 2);
    history.commit();
    ASSERT_TRUE (history.canUndo());

    editor->undo();
    settle();
    EXPECT_FALSE (song().markers()[1].used);
    EXPECT_EQ (markerEditor().getNumRows(), 1);
    EXPECT_EQ (infoText().upToFirstOccurrenceOf (" - ", false, false), "Undo: Marker 2: added at Bar 2.5");
}

TEST_F (ArrangerTabTest, WithTheRootOffTheRowsTheNotesFallOnAreLabelledWithTheirNames)
{
    setParameter (ParamIds::arpArrangerEnabled, 0.0f);
    setParameter (ParamIds::root, 0.0f);
    holdNotes ({ 64, 67, 71 });
    ASSERT_TRUE (pumpUntil ([&] { return roll().getRowLabels()[0] == "E"; }));

    for (const auto pitch : { 64, 67, 71 })
        EXPECT_EQ (roll().getRowLabels()[(size_t) RollGeometry::rowForPitch (pitch, 4)],
                   juce::MidiMessage::getMidiNoteName (pitch, true, false, 4));

    setParameter (ParamIds::root, 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return roll().getRowLabels()[0] == "1"; }));
}

// With the arranger off the roll shows the pattern's loop: a bar number
// belongs only to a bar the loop reaches.
TEST_F (ArrangerTabTest, BarNumbersStopAtTheLoopsLastColumn)
{
    setParameter (ParamIds::arpArrangerEnabled, 0.0f);
    processor->refreshPreview();
    flushMessages();
    const auto barsReached = (roll().getShownLength() + RollGeometry::stepsPerBar - 1) / RollGeometry::stepsPerBar;
    ASSERT_LT (barsReached, 4) << "the loop ends on the first page";

    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    const auto& geometry = roll().getGeometry();

    // The colours in the strip where bar i's number goes.
    const auto coloursWhereBarNumberGoes = [&] (int bar)
    {
        std::set<juce::uint32> colours;
        const auto left = (int) geometry.columnX (RollGeometry::stepsPerBar * bar) + 3;
        const auto top = geometry.getRoll().getY();

        for (int y = top; y < top + RollGeometry::barNumberStripHeight; ++y)
        {
            for (int x = left; x < left + 20; ++x)
            {
                const auto at = editor->getLocalPoint (&roll(), juce::Point<int> (x, y));
                colours.insert (image.getPixelAt (at.x, at.y).getARGB());
            }
        }

        return colours.size();
    };

    for (int bar = 0; bar < 4; ++bar)
    {
        if (bar < barsReached)
            EXPECT_GT (coloursWhereBarNumberGoes (bar), 1u) << "bar " << bar + 1 << " is numbered";
        else
            EXPECT_EQ (coloursWhereBarNumberGoes (bar), 1u) << "bar " << bar + 1 << " is past the loop";
    }
}
