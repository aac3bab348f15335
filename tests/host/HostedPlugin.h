#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// Loads a built bundle through JUCE's hosting for one format.
struct HostedPlugin
{
    // The bundles under test: the build's own, or installed ones when
    // PONDWALKER_VST3_BUNDLE or PONDWALKER_LV2_BUNDLE names their folder.
    static juce::File vst3Binary();
    static juce::File lv2Bundle();

    static std::unique_ptr<juce::AudioPluginFormat> makeFormat (const juce::String& formatName);

    // The single description the bundle reports, or an empty one.
    static juce::PluginDescription describe (juce::AudioPluginFormat& format, const juce::String& bundlePath);

    static std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format,
                                                                   const juce::PluginDescription& description,
                                                                   double sampleRate, int blockSize);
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
