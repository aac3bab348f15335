#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// JUCE's Synthesiser with a voice-stealing search that works on the stack.
// The base class rebuilds a heap array on every steal, which would allocate
// on the audio thread whenever a dense pattern runs out of voices; the
// choice of voice is the same.
class PluckSynthesiser final : public juce::Synthesiser
{
public:
    static constexpr int maxVoices = 32;

protected:
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay,
                                              int midiChannel,
                                              int midiNoteNumber) const override;
};
