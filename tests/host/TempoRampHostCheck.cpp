#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 1024;

// Two seconds at 120 bpm, then a ramp to 80 bpm over the next 16 beats,
// exponential in time as DAWs make them: the musical position at a sample.
double rampQuarterNotes (double sample)
{
    const auto seconds = sample / sampleRate;

    if (seconds <= 2.0)
        return seconds * 2.0;

    const auto omega = -(1.0 / 3.0) / 8.0; // the tempo is 2/3 of 120 after 16 beats
    return 4.0 + 2.0 * (std::exp (omega * (seconds - 2.0)) - 1.0) / omega;
}

// A host that ramps its tempo but reports the tempo the ramp started from,
// its musical position rounded to ticks of 1/1920 quarter, as DAWs do.
struct RampingPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeInSamples (timeInSamples);
        info.setTimeInSeconds ((double) timeInSamples / sampleRate);
        info.setPpqPosition (std::round (rampQuarterNotes ((double) timeInSamples) * 1920.0) / 1920.0);
        return info;
    }

    juce::int64 timeInSamples = 0;
};
} // namespace

// C E G held through the ramp: the real binary places every note within two
// samples of the ramp's own 16th grid, not where the reported tempo would put
// it (up to 70 samples early in 1024-sample blocks).
TEST (TempoRampHostCheck, NotesFollowARampTheHostDoesNotReport)
{
    auto format = HostedPlugin::makeFormat ("VST3");
    const auto description = HostedPlugin::describe (*format, HostedPlugin::vst3PathToScan());
    auto instance = HostedPlugin::instantiate (*format, description, sampleRate, blockSize);
    ASSERT_NE (instance, nullptr);

    HostedPlugin::setByName (*instance, "Rate", "1/16");
    HostedPlugin::setByName (*instance, "Swing", "0.00");
    HostedPlugin::setByName (*instance, "Arp On", "On");

    instance->enableAllBuses();
    instance->setNonRealtime (true);
    RampingPlayHead playHead;
    instance->setPlayHead (&playHead);
    instance->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    auto worst = 0.0;
    auto notesInRamp = 0;

    for (juce::int64 done = 0; done < 10 * (juce::int64) sampleRate; done += blockSize)
    {
        midi.clear();

        if (done == 0)
            for (auto note : { 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);

        playHead.timeInSamples = done;
        instance->processBlock (audio, midi);

        for (const auto metadata : midi)
        {
            const auto at = (double) (done + metadata.samplePosition);

            if (! metadata.getMessage().isNoteOn() || at < 2.0 * sampleRate)
                continue;

            const auto step = 4.0 * rampQuarterNotes (at);
            const auto samplesPer16th = 0.25 / (rampQuarterNotes (at + 1.0) - rampQuarterNotes (at));
            worst = std::max (worst, std::abs (step - std::round (step)) * samplesPer16th);
            ++notesInRamp;
        }
    }

    instance->releaseResources();

    EXPECT_GT (notesInRamp, 50);
    EXPECT_LE (worst, 2.0) << "samples off the ramp's grid";
}
