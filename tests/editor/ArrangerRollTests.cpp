#include "ArrangerTabHarness.h"

TEST_F (ArrangerTabTest, ClickingTheRollAddsAMarkerOnThatColumn)
{
    click (roll(), columnPoint (17));

    ASSERT_TRUE (song.markers[1].used);
    EXPECT_EQ (song.markers[1].stepPos, 17);
    EXPECT_EQ (lastMessage().text, "Marker 2: added at Bar 2.2");
    EXPECT_EQ (lastMessage().key, "action.marker_add");
    EXPECT_TRUE (song.previewDirty.load());

    pump();
    EXPECT_EQ (markerEditor().getNumRows(), 2);
}

TEST_F (ArrangerTabTest, ClickPastTheArrangementEndAddsNothing)
{
    host.set (ParamIds::arpLength, 1.0f); // 2 bars
    pump();
    services.messages.clear();

    click (roll(), columnPoint (40));

    EXPECT_FALSE (song.markers[1].used);
    EXPECT_TRUE (services.messages.empty());
}

TEST_F (ArrangerTabTest, AFullMarkerListRefusesTheAdd)
{
    for (int slot = 1; slot < markerSlotCount; ++slot)
        addMarker (slot, slot * 2);

    click (roll(), columnPoint (40));

    EXPECT_EQ (lastMessage().text, "Markers: full (max 10)");
    EXPECT_EQ (lastMessage().key, "action.marker_full");
}

TEST_F (ArrangerTabTest, RightClickRemovesAFlagButNeverMarkerOne)
{
    addMarker (3, 20);
    roll().repaint();

    click (roll(), flagPoint (0), true);
    EXPECT_TRUE (song.markers[0].used);
    EXPECT_EQ (lastMessage().text, "Marker 1: cannot be removed");
    EXPECT_EQ (lastMessage().key, "action.marker_locked");

    click (roll(), flagPoint (0));
    EXPECT_EQ (lastMessage().text, "Marker 1: locked at start");
    EXPECT_EQ (roll().getDraggedSlot(), -1);

    click (roll(), flagPoint (20), true);
    EXPECT_FALSE (song.markers[3].used);
    EXPECT_EQ (lastMessage().text, "Marker 2: removed");
    EXPECT_EQ (lastMessage().key, "action.marker_remove");
}

TEST_F (ArrangerTabTest, DraggingAFlagSnapsToColumnsAndReleasingPostsThePosition)
{
    addMarker (2, 16);

    press (roll(), flagPoint (16));
    EXPECT_EQ (roll().getDraggedSlot(), 2);
    dragTo (roll(), columnPoint (37));
    EXPECT_EQ (song.markers[2].stepPos, 37);
    releaseAt (roll(), columnPoint (37));

    EXPECT_EQ (lastMessage().text, "Marker 2: Bar 3.6");
    EXPECT_EQ (lastMessage().key, "action.marker_move");
    EXPECT_EQ (roll().getDraggedSlot(), -1);

    // A flag released where it was picked up still reports its place.
    services.messages.clear();
    press (roll(), flagPoint (37));
    releaseAt (roll(), flagPoint (37));
    EXPECT_EQ (song.markers[2].stepPos, 37);
    EXPECT_EQ (lastMessage().text, "Marker 2: Bar 3.6");
}

TEST_F (ArrangerTabTest, SixBarsOfferTwoPagesAndPageTwoEndsAtBarSixStepSixteen)
{
    host.set (ParamIds::arpLength, 5.0f);
    pump();

    auto& pages = roll().getPageBox();
    EXPECT_TRUE (pages.isItemEnabled (1));
    EXPECT_TRUE (pages.isItemEnabled (2));
    EXPECT_FALSE (pages.isItemEnabled (3));
    EXPECT_FALSE (pages.isItemEnabled (4));

    pages.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (roll().getPage(), 1);

    addMarker (1, 70);
    press (roll(), flagPoint (70));
    dragTo (roll(), { (float) roll().getWidth() - 20.0f, columnPoint (0).y });
    releaseAt (roll(), { (float) roll().getWidth() - 20.0f, columnPoint (0).y });

    EXPECT_EQ (song.markers[1].stepPos, 95);
    EXPECT_EQ (lastMessage().text, "Marker 2: Bar 6.16");
}

TEST_F (ArrangerTabTest, AFlagHeldRightOfTheGridCarriesToTheNextPageAndStopsAtTheLast)
{
    host.set (ParamIds::arpLength, 7.0f); // 8 bars: two pages
    pump();
    addMarker (1, 10);

    const auto right = juce::Point<float> (roll().getGeometry().getGrid().getRight() + 2.0f, columnPoint (0).y);
    press (roll(), flagPoint (10));
    dragTo (roll(), right);
    EXPECT_EQ (song.markers[1].stepPos, 63);
    EXPECT_EQ (roll().getPage(), 0);

    pump (650);
    EXPECT_EQ (roll().getPage(), 1);
    EXPECT_EQ (song.markers[1].stepPos, 127);

    pump (650);
    EXPECT_EQ (roll().getPage(), 1);
    releaseAt (roll(), right);
    EXPECT_EQ (lastMessage().text, "Marker 2: Bar 8.16");
}

TEST_F (ArrangerTabTest, LengthChangesPostTheLengthAndLeaveAVanishedPage)
{
    host.set (ParamIds::arpLength, 11.0f);
    pump();
    EXPECT_EQ (lastMessage().text, "Length: 12 bars");
    EXPECT_EQ (lastMessage().key, "arplength");
    roll().getPageBox().setSelectedId (3, juce::sendNotificationSync);

    roll().getLengthStepper().setValue (1.0, true);
    pump();
    EXPECT_EQ (song.intValue (ParamIds::arpLength), 0);
    EXPECT_EQ (lastMessage().text, "Length: 1 bar");
    EXPECT_EQ (roll().getPage(), 0);
    EXPECT_EQ (roll().getPageBox().getSelectedId(), 1);
}

TEST_F (ArrangerTabTest, TheArrangerSwitchEnablesTheArrangerControlsTogether)
{
    host.set (ParamIds::arpArrangerEnabled, 0.0f);
    pump();

    for (auto* c : std::initializer_list<juce::Component*> { &roll().getSpiceKnob(), &roll().getRandomizeButton(),
                                                             &roll().getMutateButton(), &roll().getModeBox(),
                                                             &roll().getLengthStepper(), &roll().getFollowPitchToggle(),
                                                             &roll().getDragButton(), &markerEditor() })
        EXPECT_FALSE (c->isEnabled()) << c->getTitle();

    EXPECT_TRUE (roll().getArrangerSwitch().isEnabled());
    EXPECT_TRUE (roll().getPageBox().isEnabled());

    roll().getArrangerSwitch().triggerClick();
    pump();
    EXPECT_TRUE (song.boolValue (ParamIds::arpArrangerEnabled));
    EXPECT_TRUE (roll().getRandomizeButton().isEnabled());
    EXPECT_TRUE (markerEditor().isEnabled());
    EXPECT_EQ (lastMessage().text, "Arranger: On");
    EXPECT_EQ (lastMessage().key, "arparrangerenabled.on");
}

TEST_F (ArrangerTabTest, FollowPitchPicksThePreviewSet)
{
    EXPECT_TRUE (host.processor.getPatterns().fixedRootWanted.load());

    roll().getFollowPitchToggle().triggerClick();
    pump();
    EXPECT_FALSE (host.processor.getPatterns().fixedRootWanted.load());
    EXPECT_EQ (lastMessage().text, "Follow pitch: On");
    EXPECT_EQ (lastMessage().key, "action.follow_pitch");
}
