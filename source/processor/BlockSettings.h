#pragma once

#include "model/ParameterTable.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The parameter values one block works with, read once at its start. A
// plain record; choices and integers are already truncated, switches
// already compared with 0.5.
struct BlockSettings
{
    int midiChannel = ParamSpecs::midiChannel.defaultInt(); // 0 "Off", 1..16
    bool latch = ParamSpecs::latch.defaultOn();
    float randomizeValue = ParamSpecs::arpRandomize.defaultValue;
    float mutateValue = ParamSpecs::arpMutate.defaultValue;

    int rootChoice = ParamSpecs::root.defaultInt(); // 0 "Off", 1 "C" .. 12 "B"
    int scaleChoice = ParamSpecs::scale.defaultInt();
    int chordType = ParamSpecs::arpChordType.defaultInt();
    int voicing = ParamSpecs::arpVoicing.defaultInt();
    int bass = ParamSpecs::arpAddBass.defaultInt();
    int octave = ParamSpecs::arpOctave.defaultInt();
    bool inputEnabled = ParamSpecs::arpInputEnabled.defaultOn();
    int rate = ParamSpecs::arpRate.defaultInt();
    float freeHz = ParamSpecs::arpFreeHz.defaultValue;
    bool arpEnabled = ParamSpecs::arpEnabled.defaultOn();
    bool autoplay = ParamSpecs::autoplay.defaultOn();

    bool arrangerEnabled = ParamSpecs::arpArrangerEnabled.defaultOn();
    bool ties = ParamSpecs::arpTies.defaultOn();
    float swing = ParamSpecs::arpSwing.defaultValue;
    int globalTransposeChoice = ParamSpecs::globalTranspose.defaultInt();
    bool fixedVelocity = ParamSpecs::velocityMode.defaultInt() == 1; // `velocitymode` "Fixed"

    bool synthEnabled = ParamSpecs::synthEnabled.defaultOn();
    float synthCutoff = ParamSpecs::synthCutoff.defaultValue;
    float synthCharacter = ParamSpecs::synthCharacter.defaultValue;
    float synthEnvAmount = ParamSpecs::synthEnvAmt.defaultValue;
    float synthAmpDecay = ParamSpecs::synthAmpDecay.defaultValue;
    float synthSpace = ParamSpecs::synthSpace.defaultValue;
};

// The raw values of the parameters the render loop reads, looked up once by
// ID on the message thread so that the audio thread never searches by name.
class BlockParameterSource final
{
public:
    explicit BlockParameterSource (juce::AudioProcessorValueTreeState& parameters);

    // Any thread: one coherent read of every value a block needs.
    BlockSettings read() const noexcept;

private:
    struct Slot
    {
        std::atomic<float>* value = nullptr;
        float fallback = 0.0f;

        float get() const noexcept { return value != nullptr ? value->load (std::memory_order_relaxed) : fallback; }
        int getInt() const noexcept { return (int) get(); }
        bool isOn() const noexcept { return get() > 0.5f; }
    };

    Slot midiChannel, latch, randomize, mutate, root, scale, chordType, voicing, bass, octave, inputEnabled,
         rate, freeHz, arpEnabled, autoplay, arrangerEnabled, ties, swing, globalTranspose, velocityMode,
         synthEnabled, synthCutoff, synthCharacter, synthEnvAmount, synthAmpDecay, synthSpace;
};
