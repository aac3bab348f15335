#include "AllocationCounter.h"
#include "HeadlessProcessor.h"

#include "engine/PatternRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace ParamIds;

namespace
{
// 120 bpm at 48 kHz.
constexpr int sixteenth = 6000;

std::vector<TimedEvent> noteOnsFrom (const std::vector<TimedEvent>& events, juce::int64 from)
{
    std::vector<TimedEvent> ons;
    std::copy_if (events.begin(), events.end(), std::back_inserter (ons),
                  [from] (const TimedEvent& t) { return t.event.isNoteOn() && t.time >= from; });
    return ons;
}

int notesOfTheShownPattern (PondwalkerAudioProcessor& processor)
{
    const auto* pattern = processor.getEditorContext().patterns.acquireForView (true);
    return pattern != nullptr ? (int) pattern->notes.size() : -1;
}

// The standalone app's processor, prepared as its audio device prepares it.
// It reads the app's settings file; only a theme or tempo change would write it.
std::unique_ptr<PondwalkerAudioProcessor> makeStandaloneProcessor()
{
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    auto processor = std::make_unique<PondwalkerAudioProcessor>();
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    processor->setRateAndBufferSizeDetails (48000.0, 512);
    processor->prepareToPlay (48000.0, 512);
    return processor;
}
} // namespace

// With the arp off the chord plays as one: at the keys' velocity by default,
// at 100 with Velocity "Fixed".
TEST (PlaybackEdges, ArpOffChordTakesTheVelocitySetting)
{
    for (const auto fixed : { false, true })
    {
        HeadlessProcessor host;
        host.set (arpEnabled, 0.0f);
        host.set (velocityMode, fixed ? 1.0f : 0.0f);
        host.press (60, 40);

        const auto ons = noteOnsOf (host.process (512));
        ASSERT_FALSE (ons.empty());

        for (const auto& on : ons)
            EXPECT_EQ (on.data2, fixed ? 100 : 40) << (fixed ? "Fixed" : "as played") << ", pitch " << on.data1;
    }
}

// With the host's musical position, a player switched on mid-step waits for
// the next step instead of starting a note already under way.
TEST (PlaybackEdges, SwitchingToTheSyncedArpMidStepWaitsForTheNextStep)
{
    struct Case
    {
        const char* name;
        const char* id;
        float before, after;
    };

    const Case cases[] = {
        { "arp back on", arpEnabled, 0.0f, 1.0f },
        { "leaving Free", arpRate, (float) freeRateIndex, 3.0f },
    };

    for (const auto& c : cases)
    {
        HeadlessProcessor host;
        host.set (arpRate, 3.0f); // 1/16
        host.set (arpFreeHz, 3.3f);
        host.set (c.id, c.before);
        host.playHead.givesPpq = true;
        host.playHead.playing = true;
        host.press (60);

        const juce::int64 switchAt = 14 * sixteenth + 2500;
        host.run (switchAt, 500);
        host.set (c.id, c.after);
        const auto events = host.run (2 * sixteenth, 480);

        const auto ons = noteOnsFrom (events, 0);
        ASSERT_FALSE (ons.empty()) << c.name;
        EXPECT_EQ (ons.front().time + switchAt, 15 * sixteenth) << c.name;
    }
}

// A re-render at the free rate keeps the playhead where the clock is.
TEST (PlaybackEdges, FreeRatePlayheadSurvivesARerender)
{
    HeadlessProcessor host;
    host.set (arpRate, (float) freeRateIndex);
    host.set (arpFreeHz, 8.0f); // a step every 6000 samples
    host.playHead.playing = true;
    host.press (60);
    host.press (64);
    host.run (9 * sixteenth + 1000, 500);

    const auto before = host.processor.getEditorContext().playback.getPlayheadStep();
    ASSERT_GE (before, 0);

    host.set (arpGate, 0.3f);
    host.render();
    host.run (500, 500);
    EXPECT_EQ (host.processor.getEditorContext().playback.getPlayheadStep(), before);
}

// Play renders the root by itself; Stop takes it away again, so that what
// is shown and played next comes from the keys alone.
TEST (PlaybackEdges, StopRendersThePatternWithoutTheSelfPlayedRoot)
{
    HeadlessProcessor host;
    host.render();
    ASSERT_EQ (notesOfTheShownPattern (host.processor), 0);

    host.processor.setStandalonePlaying (true);
    EXPECT_GT (notesOfTheShownPattern (host.processor), 0) << "the root plays at once";

    host.processor.setStandalonePlaying (false);
    host.render();
    EXPECT_EQ (notesOfTheShownPattern (host.processor), 0);
}

// Play pressed while another thread renders (as prepareToPlay does where it
// may read the song) cannot render the root at once; the song is left to
// render again, so the next turn of the message thread plays the root.
TEST (PlaybackEdges, PlayDuringAnotherRenderStillGetsThePatternOfTheRoot)
{
    const juce::ScopedJuceInitialiser_GUI juceInit;
    const auto processor = makeStandaloneProcessor();
    auto& context = processor->getEditorContext();
    ASSERT_NE (context.standalone, nullptr);
    processor->refreshPreview();
    ASSERT_EQ (notesOfTheShownPattern (*processor), 0);

    {
        const PatternPublisher::RenderSlot otherRender (context.patterns);
        ASSERT_TRUE (otherRender.isHeld());
        context.standalone->setPlaying (true);
        processor->refreshPreview();
        EXPECT_EQ (notesOfTheShownPattern (*processor), 0) << "nothing renders while the other render runs";
    }

    processor->refreshPreview();
    EXPECT_GT (notesOfTheShownPattern (*processor), 0) << "the root plays";
}

// A new chord on the audio thread renders into storage reserved for the
// longest loop; a song whose loop would be longer is cut to that length
// rather than given more storage in the block.
TEST (PlaybackEdges, ALoopPastTheLengthLimitRenderedInTheBlockDoesNotAllocate)
{
    // Thirteen columns against an Up run of six octaves close after 468
    // whole notes: far beyond the limit at 1/1.
    HeadlessProcessor host;
    host.set (arpRate, 13.0f); // 1/1
    host.set (arpArrangerEnabled, 0.0f);
    host.set (arpGridLength, 12.0f);
    host.set (arpChordType, 9.0f); // 11th
    host.set (arpOctaves, 6.0f);
    host.playHead.playing = true;
    host.press (48);
    host.process (512);
    host.render();

    const auto* shown = host.processor.getEditorContext().patterns.acquireForView (true);
    ASSERT_NE (shown, nullptr);
    ASSERT_EQ (shown->length, maxRenderedLoopLength) << "the song's loop must reach the limit";

    long allocations = 0;

    for (int block = 0; block < 8; ++block)
    {
        host.press (50 + block);
        host.beginBlock (512);

        {
            const AllocationCounter::Scope scope;
            host.processor.processBlock (host.audio, host.midi);
            allocations += scope.count();
        }

        host.endBlock (512);
    }

    EXPECT_EQ (allocations, 0);
}
