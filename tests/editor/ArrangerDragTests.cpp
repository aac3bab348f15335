#include "ArrangerTabFixture.h"

namespace
{
class ArrangerDragTest : public ArrangerTabTest
{
protected:
    void SetUp() override
    {
        ArrangerTabTest::SetUp();
        roll().startExternalDrag = [this] (const juce::File& file) { draggedFiles.push_back (file); };
    }

    juce::Component& button() { return roll().getDragButton(); }
    juce::Point<float> centre() { return button().getLocalBounds().getCentre().toFloat(); }

    std::vector<juce::File> draggedFiles;
};
} // namespace

TEST_F (ArrangerDragTest, AShortDragDoesNotExportAndItsReleaseShowsTheHint)
{
    press (button(), centre());
    drag (button(), centre().translated (3.0f, 0.0f));
    release (button(), centre().translated (3.0f, 0.0f));

    EXPECT_TRUE (draggedFiles.empty());
    EXPECT_SHOWN ("Drag MIDI to your DAW", "action.drag_midi_hint");

    // Released away from the button: no hint.
    markShown();
    press (button(), centre());
    release (button(), { -30.0f, -30.0f });
    EXPECT_TRUE (nothingShown());
}

TEST_F (ArrangerDragTest, ADragExportsTheShownPatternOnceAndHandsTheFileOver)
{
    auto& fixedRoot = processor->getEditorContext().patterns.fixedRoot;
    const auto before = fixedRoot.getGeneration();
    // A root the song does not have yet (it starts on C), so a render must follow.
    setParameter (ParamIds::root, 3.0f);
    ASSERT_TRUE (pumpUntil ([&] { return fixedRoot.getGeneration() > before && ! song().isPreviewDirty(); }));

    press (button(), centre());
    drag (button(), centre().translated (5.0f, 0.0f));
    drag (button(), centre().translated (30.0f, 10.0f));
    release (button(), centre().translated (30.0f, 10.0f));

    ASSERT_EQ (draggedFiles.size(), 1u);
    const auto file = draggedFiles.front();
    EXPECT_EQ (file, juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Pondwalker.mid"));
    EXPECT_SHOWN ("Exported MIDI", "action.midi_export_ok");

    juce::FileInputStream in (file);
    juce::MidiFile midi;
    int format = -1;
    ASSERT_TRUE (midi.readFrom (in, true, &format));
    EXPECT_EQ (format, 1);
    EXPECT_EQ (midi.getTimeFormat(), 480);
    ASSERT_EQ (midi.getNumTracks(), 2);

    const auto* preview = processor->getEditorContext().patterns.acquireForView (false);
    ASSERT_NE (preview, nullptr);
    ASSERT_FALSE (preview->notes.empty());

    int noteOns = 0;
    for (const auto* event : *midi.getTrack (1))
        noteOns += event->message.isNoteOn() ? 1 : 0;
    EXPECT_GE (noteOns, (int) preview->notes.size());
    EXPECT_DOUBLE_EQ (midi.getTrack (1)->getEndTime(), preview->length * 120.0);
}

TEST_F (ArrangerDragTest, FollowPitchWithNothingHeldExportsAnEmptyFile)
{
    click (roll().getFollowPitchToggle());
    settle();
    roll().exportAndDragMidi();

    EXPECT_EQ (draggedFiles.size(), 1u);
    EXPECT_SHOWN ("Exported MIDI (empty)", "action.midi_export_empty");
}
