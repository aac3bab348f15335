#include "ExpectedParameters.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
juce::String lv2Bundle() { return HostedPlugin::lv2Bundle().getFullPathName(); }

// LV2 hosts find plug-ins by URI among the bundles they have scanned, so the
// built bundle's folder is scanned first.
std::unique_ptr<juce::AudioPluginFormat> makeLv2FormatSeeingTheBuild()
{
    auto format = HostedPlugin::makeFormat ("LV2");
    const juce::FileSearchPath buildFolder (juce::File (lv2Bundle()).getParentDirectory().getFullPathName());
    const auto found = format->searchPathsForPlugins (buildFolder, false, false);
    EXPECT_TRUE (found.contains (PONDWALKER_LV2URI)) << found.joinIntoString (", ");
    return format;
}
} // namespace

TEST (Lv2HostCheck, LoadsWithItsParametersAndProcesses)
{
    auto format = makeLv2FormatSeeingTheBuild();
    const auto description = HostedPlugin::describe (*format, PONDWALKER_LV2URI);
    ASSERT_EQ (description.name, "Pondwalker") << "bundle not found or not loadable: " << lv2Bundle();
    EXPECT_EQ (description.manufacturerName, "Brindlewick");

    auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    ASSERT_NE (instance, nullptr);

    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), expectedParameterCount);

    // LV2 has no parameter index order (hosts list ports by symbol), so every
    // parameter must be there by name, whatever the order.
    juce::StringArray names;

    for (const auto* parameter : parameters)
        names.add (parameter->getName (100));

    for (const auto& expected : expectedParameters)
        EXPECT_TRUE (names.contains (expected.name)) << expected.name;

    instance->enableAllBuses();
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 8; ++block)
        instance->processBlock (audio, midi);

    instance->releaseResources();
}

// An LV2 host creates and frees instances on its own thread while the
// plug-in's timers render on the plug-in's message thread. Each block here
// changes the held notes, which has the next 5 ms tick render again, so the
// message thread is often mid-render when the host frees the instance; the
// free must wait for that render rather than free the pattern under it.
TEST (Lv2HostCheck, InstancesFreedWhileTheirTimersRenderAreClean)
{
    auto format = makeLv2FormatSeeingTheBuild();
    const auto description = HostedPlugin::describe (*format, PONDWALKER_LV2URI);
    ASSERT_EQ (description.name, "Pondwalker");

    juce::Random random (7);

    for (int round = 0; round < 12; ++round)
    {
        auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
        ASSERT_NE (instance, nullptr);

        instance->enableAllBuses();
        instance->prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;

        for (int block = 0; block < 30; ++block)
        {
            midi.clear();
            midi.addEvent (block % 2 == 0 ? juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)
                                          : juce::MidiMessage::noteOff (1, 60),
                           0);
            instance->processBlock (audio, midi);
            juce::Thread::sleep (1);
        }

        // Anywhere in the next tick's period.
        juce::Thread::sleep (random.nextInt (7));
    }
}
