#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <memory>

// Loads a built bundle through JUCE's hosting for one format.
struct HostedPlugin
{
    // The bundles under test: the build's own, or installed ones when
    // PONDWALKER_VST3_BUNDLE or PONDWALKER_LV2_BUNDLE names their folder.
    static juce::File vst3Binary();
    static juce::File lv2Bundle();

    // What JUCE's hosting is given for the VST3: the bundle folder, except on
    // Windows, where JUCE 7's scanner loads the module file itself.
    static juce::String vst3PathToScan();

    static std::unique_ptr<juce::AudioPluginFormat> makeFormat (const juce::String& formatName);

    // The single description the bundle reports, or an empty one.
    static juce::PluginDescription describe (juce::AudioPluginFormat& format, const juce::String& bundlePath);

    static std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format,
                                                                   const juce::PluginDescription& description,
                                                                   double sampleRate, int blockSize);

    // Sets the parameter of that name to the value its text reads as, as a
    // host's generic view would.
    static void setByName (juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& text);

    // Plain sixteenths at half gate, without swing or ties, on channel 1:
    // the settings the checks' expected note times rest on, whatever patch
    // the instance starts from.
    static void playPlainSixteenths (juce::AudioPluginInstance& instance);
};

// A host check of the VST3 that JUCE's hosting has found and described.
class HostedVst3Test : public testing::Test
{
protected:
    void SetUp() override
    {
        format = HostedPlugin::makeFormat ("VST3");
        description = HostedPlugin::describe (*format, HostedPlugin::vst3PathToScan());
        ASSERT_EQ (description.name, "Pondwalker") << "bundle not found or not loadable: " << HostedPlugin::vst3PathToScan();
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
};

// A play head the host check drives by hand.
struct ManualPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setBpm (bpm);
        info.setTimeInSamples (timeInSamples);
        info.setTimeInSeconds ((double) timeInSamples / sampleRate);
        info.setPpqPosition ((double) timeInSamples / sampleRate * bpm / 60.0);
        return info;
    }

    bool playing = true;
    double bpm = 120.0;
    double sampleRate = 48000.0;
    juce::int64 timeInSamples = 0;
};
