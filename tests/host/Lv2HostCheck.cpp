#include "ExpectedParameters.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
juce::String lv2Bundle() { return PONDWALKER_LV2_BUNDLE; }
} // namespace

TEST (Lv2HostCheck, LoadsWithItsParametersAndProcesses)
{
    auto format = HostedPlugin::makeFormat ("LV2");
    const auto description = HostedPlugin::describe (*format, lv2Bundle());
    ASSERT_EQ (description.name, "Pondwalker") << "bundle not found or not loadable: " << lv2Bundle();
    EXPECT_EQ (description.manufacturerName, "Brindlewick");

    auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    ASSERT_NE (instance, nullptr);

    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), expectedParameterCount);

    for (int i = 0; i < expectedParameterCount; ++i)
        EXPECT_EQ (parameters[i]->getName (100), expectedParameters[i].name) << "parameter " << i;

    instance->enableAllBuses();
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 8; ++block)
        instance->processBlock (audio, midi);

    instance->releaseResources();
}
