#include "ArrangerTabHarness.h"
#include "export/MidiFileExport.h"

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

    std::vector<juce::File> draggedFiles;
};
} // namespace

TEST_F (ArrangerDragTest, AShortDragDoesNotExportAndItsReleaseShowsTheHint)
{
    const auto centre = button().getLocalBounds().getCentre().toFloat();
    press (button(), centre);
    dragTo (button(), centre.translated (3.0f, 0.0f));
    releaseAt (button(), centre.translated (3.0f, 0.0f));

    EXPECT_TRUE (draggedFiles.empty());
    EXPECT_EQ (lastMessage().text, "Drag MIDI to your DAW");
    EXPECT_EQ (lastMessage().key, "action.drag_midi_hint");

    // Released outside the button: no hint.
    services.messages.clear();
    press (button(), centre);
    releaseAt (button(), { -20.0f, -20.0f });
    EXPECT_TRUE (services.messages.empty());
}

TEST_F (ArrangerDragTest, ADragExportsTheShownPatternOnceAndHandsTheFileOver)
{
    host.set (ParamIds::root, 1.0f);
    host.render();

    const auto centre = button().getLocalBounds().getCentre().toFloat();
    press (button(), centre);
    dragTo (button(), centre.translated (5.0f, 0.0f));
    dragTo (button(), centre.translated (30.0f, 10.0f));
    releaseAt (button(), centre.translated (30.0f, 10.0f));

    ASSERT_EQ (draggedFiles.size(), 1u);
    const auto file = draggedFiles.front();
    EXPECT_EQ (file, juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("Pondwalker.mid"));
    EXPECT_EQ (lastMessage().text, "Exported MIDI");
    EXPECT_EQ (lastMessage().key, "action.midi_export_ok");

    juce::FileInputStream in (file);
    juce::MidiFile midi;
    int format = -1;
    ASSERT_TRUE (midi.readFrom (in, true, &format));
    EXPECT_EQ (format, 1);
    EXPECT_EQ (midi.getTimeFormat(), 480);
    ASSERT_EQ (midi.getNumTracks(), 2);

    const auto* preview = host.processor.getPatterns().fixedRoot.getPublished();
    ASSERT_NE (preview, nullptr);
    int noteOns = 0;
    for (const auto* event : *midi.getTrack (1))
        noteOns += event->message.isNoteOn() ? 1 : 0;
    EXPECT_GE (noteOns, (int) preview->notes.size());
    EXPECT_GT (noteOns, 0);
}

TEST_F (ArrangerDragTest, FollowPitchWithNothingHeldExportsAnEmptyFile)
{
    roll().getFollowPitchToggle().triggerClick();
    pump();
    roll().exportAndDragMidi();

    EXPECT_EQ (draggedFiles.size(), 1u);
    EXPECT_EQ (lastMessage().text, "Exported MIDI (empty)");
    EXPECT_EQ (lastMessage().key, "action.midi_export_empty");
}
