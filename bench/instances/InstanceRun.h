#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The run the instance benchmark measures, and the worst factory pattern is
// chosen over: blocks of 512 samples at 48 kHz from a host playing at
// 120 bpm from the start, with its position in samples, seconds and
// quarter notes.
namespace InstanceRun
{
inline constexpr double sampleRate = 48000.0;
inline constexpr int blockSize = 512;
inline constexpr int blocks = 3000;

struct PlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeInSamples (timeInSamples);
        info.setTimeInSeconds ((double) timeInSamples / sampleRate);
        info.setPpqPosition ((double) timeInSamples / sampleRate * 2.0);
        return info;
    }

    juce::int64 timeInSamples = 0;
};
} // namespace InstanceRun
