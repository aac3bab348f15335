#include "ExpectedParameters.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
juce::String lv2Bundle() { return PONDWALKER_LV2_BUNDLE; }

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
