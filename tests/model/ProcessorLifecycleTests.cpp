#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
class ProcessorLifecycleTest : public ::testing::Test
{
protected:
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor processor;
    SongModel& song = processor.getEditorContext().song;

    juce::RangedAudioParameter& parameter (const char* id) { return *processor.getEditorContext().parameters.getParameter (id); }
    juce::String textAt (const char* id, float plain)
    {
        auto& p = parameter (id);
        return p.getText (p.convertTo0to1 (plain), 100);
    }
};
} // namespace

TEST_F (ProcessorLifecycleTest, NewInstanceStartsFromDefaultWithTheSynthOff)
{
    EXPECT_FALSE (song.boolValue (ParamIds::synthEnabled));
    EXPECT_EQ (song.currentSceneIndex(), 0);
    EXPECT_EQ (song.playingSceneOverride(), -1);
    EXPECT_EQ (processor.getProgramName (0), "Pondwalker");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
}

TEST_F (ProcessorLifecycleTest, ParametersListInTheirOrderWithTheirValueTexts)
{
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 39);
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[0])->getParameterID(), "arpmode");
    EXPECT_EQ (dynamic_cast<juce::AudioProcessorParameterWithID*> (parameters[38])->getParameterID(), "arpcclane2number");

    struct Case { const char* id; float plain; const char* text; };
    const Case cases[] = {
        { ParamIds::arpRate, 14.0f, "Free" },
        { ParamIds::arpFreeHz, 0.1f, "0.1 Hz" },
        { ParamIds::arpFreeHz, 50.0f, "50.0 Hz" },
        { ParamIds::arpFreeHz, 2.0f, "2.0 Hz" },
        { ParamIds::synthCharacter, 0.3f, "30%" },
        { ParamIds::synthCharacter, 1.0f, "100%" },
        { ParamIds::synthCharacter, 0.0f, "0%" },
        { ParamIds::arpCcLaneNumber, -2.0f, "-2" },
        { ParamIds::arpCcLaneNumber, -1.0f, "-1" },
        { ParamIds::arpCcLaneNumber, 127.0f, "127" },
        { ParamIds::midiChannel, 0.0f, "Off" },
        { ParamIds::globalTranspose, 0.0f, "+2 oct" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (textAt (c.id, c.plain), c.text) << c.id << " at " << c.plain;
}

TEST_F (ProcessorLifecycleTest, SceneSelectorForcesAPlayingSceneUntilTheArrangerComesOn)
{
    song.setPlainValue (ParamIds::arpArrangerEnabled, 0.0f);
    song.setPlainValue (ParamIds::arpSceneIndex, 5.0f);
    EXPECT_EQ (song.playingSceneOverride(), 4);
    EXPECT_EQ (song.currentSceneIndex(), 0);

    song.setPlainValue (ParamIds::arpArrangerEnabled, 1.0f);
    EXPECT_EQ (song.playingSceneOverride(), -1);

    song.setPlainValue (ParamIds::arpSceneIndex, 7.0f);
    song.setPlainValue (ParamIds::arpArrangerEnabled, 0.0f);
    EXPECT_EQ (song.playingSceneOverride(), 6);
}

TEST_F (ProcessorLifecycleTest, FreeRateRemembersTheLastSyncedRate)
{
    song.setPlainValue (ParamIds::arpRate, 6.0f);
    song.setPlainValue (ParamIds::arpRate, (float) ParamIds::freeRateIndex);
    EXPECT_EQ (song.rememberedSyncedRate(), 6);
}

TEST_F (ProcessorLifecycleTest, FirstCustomScaleStartsFromTheLastBuiltInOneAndIsKept)
{
    song.setCustomScale (0);
    song.setPlainValue (ParamIds::scale, 2.0f); // Dorian
    song.setPlainValue (ParamIds::scale, 15.0f);
    EXPECT_EQ (song.customScale(), 0x6AD);

    song.setCustomScale (0x91);
    song.setPlainValue (ParamIds::scale, 0.0f);
    song.setPlainValue (ParamIds::scale, 15.0f);
    EXPECT_EQ (song.customScale(), 0x91);
}

TEST_F (ProcessorLifecycleTest, ThemeMarksNothingDirty)
{
    song.takePreviewDirty();
    song.setPlainValue (ParamIds::theme, 0.0f);
    EXPECT_FALSE (song.isPreviewDirty());

    song.setPlainValue (ParamIds::arpGate, 0.3f);
    EXPECT_TRUE (song.isPreviewDirty());
}

TEST_F (ProcessorLifecycleTest, BusesAreOneStereoOutputWithoutInput)
{
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getChannelCountOfBus (false, 0), 2);
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_TRUE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
}

TEST_F (ProcessorLifecycleTest, EditorContextReachesTheProcessorsOwnParts)
{
    auto& context = processor.getEditorContext();

    EXPECT_EQ (&context.parameters.processor, &processor);
    EXPECT_EQ (&context.song.parameters(), &context.parameters);
    EXPECT_EQ (&processor.getEditorContext(), &context) << "one context for the processor's lifetime";

    // Not the standalone wrapper: there is no transport of its own.
    EXPECT_EQ (context.standalone, nullptr);

    EXPECT_EQ (context.playback.getPlayheadStep(), -1);
    EXPECT_FALSE (context.playback.isTransportPlaying());
    EXPECT_TRUE (context.playback.getHeldNotes().notes.isEmpty());
}
