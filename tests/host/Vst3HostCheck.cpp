#include "ExpectedParameters.h"
#include "HostedPlugin.h"
#include "RawVst3Instance.h"
#include "RawVst3Module.h"

#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace
{
juce::File vst3Binary() { return HostedPlugin::vst3Binary(); }

class Vst3HostCheck : public HostedVst3Test
{
};

// The identifier's string form, which is the same on every platform; the
// raw bytes are in COM order on Windows.
juce::String uidToHex (const Steinberg::TUID uid)
{
    Steinberg::char8 text[33] {};
    Steinberg::FUID::fromTUID (uid).toString (text);
    return text;
}
} // namespace

TEST_F (Vst3HostCheck, DescriptionReportsTheProductIdentity)
{
    EXPECT_EQ (description.manufacturerName, "Brindlewick");
    EXPECT_EQ (description.category, "Instrument|Synth");
    EXPECT_EQ (description.version, "1.2.0");
    EXPECT_TRUE (description.isInstrument);

    // The buses as a host sees them once loaded: JUCE 8's scan reads the
    // factory alone and leaves the description's channel counts at 0.
    auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    ASSERT_NE (instance, nullptr);
    EXPECT_EQ (instance->getTotalNumInputChannels(), 0);
    EXPECT_EQ (instance->getTotalNumOutputChannels(), 2);
}

TEST_F (Vst3HostCheck, FactoryReportsVendorClassesAndVersions)
{
    RawVst3Module raw { vst3Binary() };
    ASSERT_NE (raw.factory, nullptr);

    Steinberg::PFactoryInfo info {};
    ASSERT_EQ (raw.factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "Brindlewick");
    EXPECT_STREQ (info.url, "https://brindlewick.example");
    EXPECT_STREQ (info.email, "mailto:support@brindlewick.example");
    EXPECT_EQ (info.flags, Steinberg::PFactoryInfo::kUnicode);

    Steinberg::IPluginFactory2* factory2 = nullptr;
    ASSERT_EQ (raw.factory->queryInterface (Steinberg::IPluginFactory2::iid, (void**) &factory2), Steinberg::kResultOk);

    ASSERT_EQ (factory2->countClasses(), 2);

    std::map<std::string, juce::String> idsByCategory;

    for (Steinberg::int32 i = 0; i < factory2->countClasses(); ++i)
    {
        Steinberg::PClassInfo2 classInfo {};
        ASSERT_EQ (factory2->getClassInfo2 (i, &classInfo), Steinberg::kResultOk);
        EXPECT_STREQ (classInfo.name, "Pondwalker");
        EXPECT_STREQ (classInfo.subCategories, "Instrument|Synth");
        EXPECT_STREQ (classInfo.version, "1.2.0");
        EXPECT_STREQ (classInfo.sdkVersion, "VST 3.8.0");
        EXPECT_STREQ (classInfo.vendor, "Brindlewick");
        EXPECT_EQ (classInfo.cardinality, Steinberg::PClassInfo::kManyInstances);
        idsByCategory[classInfo.category] = uidToHex (classInfo.cid);
    }

    factory2->release();

    // JUCE builds the identifiers from its fixed words and the two
    // four-character codes ("Bdwk" = 42 64 77 6B, "Pwko" = 50 77 6B 6F).
    EXPECT_EQ (idsByCategory["Audio Module Class"], "ABCDEF019182FAEB4264776B50776B6F");
    EXPECT_EQ (idsByCategory["Component Controller Class"], "ABCDEF011234ABCD4264776B50776B6F");
}

TEST_F (Vst3HostCheck, HostSeesTheParametersInOrderWithDefaults)
{
    auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    ASSERT_NE (instance, nullptr);

    const auto& parameters = instance->getParameters();

    // JUCE's VST3 wrapper may append its own bypass and MIDI-controller
    // parameters after ours; the first 39 must be exactly ours.
    ASSERT_GE (parameters.size(), expectedParameterCount);

    for (int i = 0; i < expectedParameterCount; ++i)
    {
        const auto* parameter = parameters[i];
        SCOPED_TRACE ("parameter " + std::to_string (i));
        EXPECT_EQ (parameter->getName (100), expectedParameters[i].name);
        EXPECT_EQ (parameter->getText (parameter->getDefaultValue(), 100), expectedParameters[i].defaultText);
    }
}

// A new instance starts from the factory preset "Default": the arranger is
// off there, and the audition synth stays off outside the standalone app.
TEST_F (Vst3HostCheck, NewInstanceStartsFromTheDefaultPreset)
{
    auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    ASSERT_NE (instance, nullptr);

    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), expectedParameterCount);
    EXPECT_EQ (parameters[21]->getCurrentValueAsText(), "Off");  // Arranger
    EXPECT_EQ (parameters[34]->getCurrentValueAsText(), "Off");  // Audition Synth
    EXPECT_EQ (parameters[36]->getCurrentValueAsText(), "1");    // Scene
}

TEST_F (Vst3HostCheck, PreparesProcessesAndReleases)
{
    auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    ASSERT_NE (instance, nullptr);

    instance->enableAllBuses();
    ManualPlayHead playHead;
    instance->setPlayHead (&playHead);
    instance->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 16; ++block)
    {
        midi.clear();
        instance->processBlock (audio, midi);
        playHead.timeInSamples += 512;
    }

    EXPECT_EQ (audio.getMagnitude (0, 512), 0.0f);
    instance->releaseResources();
}

namespace
{
} // namespace

// C E G held with the host playing at 120 bpm: the arpeggio comes out of the
// real binary on 1/16 steps, 6000 samples apart at 48 kHz, each note half a
// step long, on MIDI channel 1. The bounce is offline, so the plug-in renders
// its pattern inside the blocks instead of waiting for its message thread.
// With $PONDWALKER_ARP_EVENTS set, every event of the two bars is written to
// that file, one per line, so the builds for different platforms can be
// compared event by event.
TEST_F (Vst3HostCheck, HeldChordPlaysSixteenthsAtTheirSampleOffsets)
{
    auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    ASSERT_NE (instance, nullptr);

    HostedPlugin::playPlainSixteenths (*instance);

    instance->enableAllBuses();
    instance->setNonRealtime (true);
    ManualPlayHead playHead;
    instance->setPlayHead (&playHead);
    instance->prepareToPlay (48000.0, 512);

    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    std::vector<juce::int64> onTimes, offTimes;
    std::vector<int> channels;
    juce::StringArray events;
    const int twoBars = 2 * 4 * 24000;

    for (int block = 0; block * 512 < twoBars; ++block)
    {
        midi.clear();

        if (block == 0)
            for (auto note : { 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

        instance->processBlock (audio, midi);

        for (const auto metadata : midi)
        {
            const auto message = metadata.getMessage();
            const auto time = playHead.timeInSamples + metadata.samplePosition;
            events.add (juce::String (time) + " " + message.getDescription());

            if (message.isNoteOn())
            {
                onTimes.push_back (time);
                channels.push_back (message.getChannel());
            }
            else if (message.isNoteOff())
            {
                offTimes.push_back (time);
            }
        }

        playHead.timeInSamples += 512;
    }

    instance->releaseResources();

    const auto eventsFile = juce::SystemStats::getEnvironmentVariable ("PONDWALKER_ARP_EVENTS", {});

    if (eventsFile.isNotEmpty())
        EXPECT_TRUE (juce::File::getCurrentWorkingDirectory().getChildFile (eventsFile)
                         .replaceWithText (events.joinIntoString ("\n") + "\n", false, false, "\n"));

    ASSERT_GE (onTimes.size(), 4u);
    ASSERT_GE (offTimes.size(), 4u);

    for (size_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ (onTimes[i], (juce::int64) i * 6000) << "note " << i;
        EXPECT_EQ (offTimes[i], onTimes[i] + 3000) << "note " << i;
        EXPECT_EQ (channels[i], 1) << "note " << i;
    }
}

// What a host saves of an edited instance loads into a second instance as
// the same patch: every parameter, and the rest of the song, which the second
// instance saves again byte for byte.
TEST_F (Vst3HostCheck, SavedStateReopensInASecondInstance)
{
    auto first = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    auto second = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);

    HostedPlugin::setByName (*first, "Mode", "Converge");
    HostedPlugin::setByName (*first, "Chord Type", "9th");
    HostedPlugin::setByName (*first, "Root", "F#");
    HostedPlugin::setByName (*first, "Scale", "Dorian");
    HostedPlugin::setByName (*first, "Swing", "0.35");
    HostedPlugin::setByName (*first, "Length", "8");
    HostedPlugin::setByName (*first, "Arranger", "On");
    HostedPlugin::setByName (*first, "CC Number", "74");

    juce::MemoryBlock saved;
    first->getStateInformation (saved);
    ASSERT_GT (saved.getSize(), 0u);

    second->setStateInformation (saved.getData(), (int) saved.getSize());

    const auto& expected = first->getParameters();
    const auto& loaded = second->getParameters();

    for (int i = 0; i < expectedParameterCount; ++i)
        EXPECT_EQ (loaded[i]->getCurrentValueAsText(), expected[i]->getCurrentValueAsText()) << expectedParameters[i].name;

    juce::MemoryBlock savedAgain;
    second->getStateInformation (savedAgain);
    EXPECT_EQ (savedAgain, saved);
}

namespace
{
} // namespace

// Integer parameters are stepped like choices and switches, so hosts draw
// them as whole numbers; continuous ones report no steps.
TEST_F (Vst3HostCheck, ControllerReportsTheStepCountsOfDiscreteParameters)
{
    RawVst3Module raw { vst3Binary() };
    ASSERT_NE (raw.factory, nullptr);
    RawInstance instance (*raw.factory);
    ASSERT_NE (instance.controller, nullptr);
    ASSERT_GE (instance.controller->getParameterCount(), expectedParameterCount);

    const std::map<juce::String, int> expectedSteps {
        { "Octaves", 5 }, { "Octave", 4 }, { "CC Number", 129 }, { "Scene", 15 }, { "CC Number 2", 129 },
        { "Mode", 15 }, { "Rate", 14 }, { "Arp On", 1 }, { "Gate", 0 }, { "Synth Cutoff", 0 },
    };

    std::map<juce::String, int> steps;

    for (int i = 0; i < expectedParameterCount; ++i)
    {
        const auto info = instance.info (i);
        const auto title = juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (info.title)));

        if (expectedSteps.count (title) != 0)
            steps[title] = info.stepCount;
    }

    EXPECT_EQ (steps, expectedSteps);
}

// What a host reads from the controller as soon as it has created and
// connected a new instance, before it activates or asks for anything, is the
// patch the instance plays (the "Default" preset, with the arranger off).
TEST_F (Vst3HostCheck, ControllerShowsTheStartingPresetOnceCreated)
{
    auto reference = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    ASSERT_NE (reference, nullptr);

    RawVst3Module raw { vst3Binary() };
    ASSERT_NE (raw.factory, nullptr);
    RawInstance instance (*raw.factory);
    ASSERT_NE (instance.controller, nullptr);

    const auto& played = reference->getParameters();
    ASSERT_GE (played.size(), expectedParameterCount);
    ASSERT_EQ (played[21]->getCurrentValueAsText(), "Off") << "the preset should switch the arranger off";

    for (int i = 0; i < expectedParameterCount; ++i)
        EXPECT_NEAR (instance.controller->getParamNormalized (instance.info (i).id), played[i]->getValue(), 1.0e-6)
            << expectedParameters[i].name;
}
