#include "ArrangerTabHarness.h"
#include "editor/arranger/ActionEntryRow.h"
#include "editor/arranger/MarkerRow.h"

#include <map>

namespace
{
constexpr int samplesPerStep = 6000; // a 16th at 120 bpm and 48 kHz

// The pitches started on each 16th step of one 4-bar pass.
std::map<int, std::vector<int>> playOneLoop (HeadlessProcessor& host)
{
    host.press (60);
    host.process (64);
    host.render();
    host.playHead.playing = true;
    host.playHead.timeInSamples = 0;

    std::map<int, std::vector<int>> byStep;
    for (const auto& timed : host.run (64 * samplesPerStep, 500))
        if (timed.event.isNoteOn())
            byStep[(int) std::lround ((double) timed.time / samplesPerStep)].push_back (timed.event.data1);

    return byStep;
}
} // namespace

TEST_F (ArrangerTabTest, MarkersAddedInTheTabChangeWhatPlaysAtTheirSteps)
{
    // One note per step, so a marker's effect shows in the pitch alone.
    host.set (ParamIds::arpChordType, 1.0f); // "Root"
    song.scenes[1] = song.captureLiveScene();
    song.scenes[1].octave = 1;
    pump();

    // Bar 2: switch to scene 2.
    click (roll(), columnPoint (16));
    pump();
    auto* bar2 = markerEditor().getRow (1)->getLine (0);
    bar2->sceneBox.setSelectedId (2, juce::sendNotificationSync);

    // Bar 3: back to scene 1, shifted up a fifth.
    click (roll(), columnPoint (32));
    pump();
    markerEditor().getRow (2)->getLine (0)->addEntryButton.triggerClick();
    pump();
    auto* shift = markerEditor().getRow (2)->getLine (1);
    shift->kindBox.setSelectedId (3, juce::sendNotificationSync);
    shift->unitBox.setSelectedId (1, juce::sendNotificationSync);
    shift->amountStepper.setValue (7.0, true);
    pump();

    ASSERT_EQ (song.markers[1].stepPos, 16);
    ASSERT_EQ (song.markers[2].stepPos, 32);
    const auto& added = song.markers[2].actions[1];
    ASSERT_EQ (added.action, ActionKind::transpose);
    ASSERT_EQ (added.transposeUnit, 0);
    ASSERT_EQ (added.transposeAmount, 7);

    const auto played = playOneLoop (host);

    for (int step = 0; step < 64; ++step)
    {
        const auto expected = step < 16 ? 60 : step < 32 ? 72
                                                         : 67;
        const auto found = played.find (step);
        ASSERT_NE (found, played.end()) << "step " << step;
        EXPECT_EQ (found->second, std::vector<int> { expected }) << "step " << step;
    }
}
