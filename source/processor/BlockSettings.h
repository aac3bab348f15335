#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// The parameter values one block works with, read once at its start. A
// plain record; choices and integers are already truncated, switches
// already compared with 0.5.
struct BlockSettings
{
    int midiChannel = 1; // 0 "Off", 1..16
    bool latch = false;
    float randomizeValue = 0.0f;
    float mutateValue = 0.0f;

    int rootChoice = 1;  // 0 "Off", 1 "C" .. 12 "B"
    int scaleChoice = 1;
    int chordType = 4;
    int voicing = 0;
    int bass = 0;
    int octave = 0;
    bool inputEnabled = true;
    int rate = 3;
    float freeHz = 2.0f;
    bool arpEnabled = true;
    bool autoplay = false;

    bool arrangerEnabled = true;
    bool ties = false;
    float swing = 0.0f;
    int globalTransposeChoice = 2;
    bool fixedVelocity = false; // `velocitymode` "Fixed"

    bool synthEnabled = false;
    float synthCutoff = 920.0f;
    float synthCharacter = 0.3f;
    float synthEnvAmount = 0.4f;
    float synthAmpDecay = 0.15f;
    float synthSpace = 0.3f;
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
