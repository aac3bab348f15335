#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The audition synth has one sound, playable on every note and channel.
class StandalonePluckSound final : public juce::SynthesiserSound
{
public:
    bool appliesToNote (int) override { return true; }
    bool appliesToChannel (int) override { return true; }
};
