#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <vector>

// The parameter values one block works with, read once at its start. A
// plain record; choices and integers are already truncated, switches
// already compared with 0.5. Which parameter each field comes from is
// listed once, in BlockSettings.cpp.
struct BlockSettings
{
    int midiChannel; // 0 "Off", 1..16
    bool latch;
    float randomizeValue;
    float mutateValue;

    int rootChoice; // 0 "Off", 1 "C" .. 12 "B"
    int scaleChoice;
    int chordType;
    int voicing;
    int bass;
    int octave;
    bool inputEnabled;
    int rate;
    float freeHz;
    bool arpEnabled;
    bool autoplay;

    bool arrangerEnabled;
    bool ties;
    float swing;
    int globalTransposeChoice;
    int velocityMode; // `velocitymode`, 1 "Fixed"

    bool synthEnabled;
    float synthCutoff;
    float synthCharacter;
    float synthEnvAmount;
    float synthAmpDecay;
    float synthSpace;

    bool fixedVelocity() const noexcept { return velocityMode == 1; }
};

// The raw values of the parameters the render loop reads, looked up once by
// ID when the processor is built, so that the audio thread never searches
// by name. Each block reads them all again: some thirty relaxed loads cost
// less than any notice of a move would, and host automation then has
// nothing to call.
class BlockParameterSource final
{
public:
    explicit BlockParameterSource (juce::AudioProcessorValueTreeState& parameters);

    // Audio thread: the values of this block.
    const BlockSettings& read() noexcept;

private:
    struct Slot
    {
        std::atomic<float>* value = nullptr;
        float fallback = 0.0f; // the parameter's default, for an ID the tree lacks

        float get() const noexcept { return value != nullptr ? value->load (std::memory_order_relaxed) : fallback; }
    };

    // In the order of the field lists in BlockSettings.cpp.
    std::vector<Slot> wholeNumbers, switches, values;
    BlockSettings settings {};
};
