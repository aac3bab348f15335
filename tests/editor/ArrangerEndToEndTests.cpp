#include "ArrangerTabFixture.h"
#include "HeadlessProcessor.h"
#include "editor/arranger/ActionEntryRow.h"
#include "editor/arranger/MarkerRow.h"

#include <map>

namespace
{
class ArrangerPlaybackTest : public ArrangerTabTest
{
protected:
    static constexpr int samplesPerStep = 6000; // a 16th at 120 bpm and 48 kHz

    // One note per step from a held C4, so a marker's effect shows in the
    // pitch alone.
    void SetUp() override
    {
        ArrangerTabTest::SetUp();

        resetToTableDefaults (*processor, true);

        song().editLive ([&] (LiveLayer& live) {
            live.cells = defaultCells();
            live.ties = {};
            live.lanes = emptyLanes();
        });
        setParameter (ParamIds::arpChordType, 1.0f); // "Root"
        song().setScene (1, song().captureLiveScene());
        song().editScene (1, [&] (Scene& scene) { scene.octave = 1; });
        song().markPreviewDirty();
        settle();
    }

    // The pitches started on each 16th step of one 4-bar pass.
    std::map<int, std::vector<int>> playOneLoop()
    {
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 0);

        playHead.playing = false;
        processor->processBlock (audio, midi);
        processor->refreshPreview();
        playHead.playing = true;
        playHead.timeInSamples = 0;

        std::map<int, std::vector<int>> byStep;

        for (juce::int64 start = 0; start < 64 * samplesPerStep; start += blockSize)
        {
            midi.clear();
            processor->processBlock (audio, midi);

            for (const auto& event : eventsOf (midi))
                if (event.isNoteOn())
                    byStep[(int) std::lround ((double) (start + event.sample) / samplesPerStep)].push_back (event.data1);

            playHead.timeInSamples += blockSize;
            processor->refreshPreview();
        }

        return byStep;
    }

    ActionEntryRow& line (int row, int index) { return *markerEditor().getRow (row)->getLine (index); }
};
} // namespace

TEST_F (ArrangerPlaybackTest, MarkersMadeInTheTabChangeWhatPlaysAtExactlyTheirSteps)
{
    // Bar 2: switch to scene 2.
    click (roll(), columnPoint (16));
    settle();
    line (1, 0).sceneBox.setSelectedId (2, juce::sendNotificationSync);

    // Bar 3: back to scene 1, shifted up a fifth.
    click (roll(), columnPoint (32));
    settle();
    click (line (2, 0).addEntryButton);
    settle();
    line (2, 1).kindBox.setSelectedId (3, juce::sendNotificationSync);
    line (2, 1).unitBox.setSelectedId (1, juce::sendNotificationSync);
    for (int i = 0; i < 7; ++i)
        click (line (2, 1).amountStepper.getIncrementButton());
    settle();

    ASSERT_EQ (song().markers()[1].stepPos, 16);
    ASSERT_EQ (song().markers()[1].actions[0].sceneTarget, 1);
    ASSERT_EQ (song().markers()[2].stepPos, 32);
    const auto& shift = song().markers()[2].actions[1];
    ASSERT_EQ (shift.action, ActionKind::transpose);
    ASSERT_EQ (shift.transposeUnit, 0);
    ASSERT_EQ (shift.transposeAmount, 7);

    const auto played = playOneLoop();

    for (int step = 0; step < 64; ++step)
    {
        const auto expected = step < 16 ? 60 : step < 32 ? 72
                                                         : 67;
        const auto found = played.find (step);
        ASSERT_NE (found, played.end()) << "step " << step;
        EXPECT_EQ (found->second, std::vector<int> { expected }) << "step " << step;
    }
}
