#pragma once

#include "history/ParameterMoves.h"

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

// The parameters the render loop reads, looked up once by ID when the
// processor is built, so that the audio thread never searches by name. The
// values are read again only after a parameter moved somewhere
// (ParameterMoves counts every move once the parameter holds its value),
// so a block in which nothing moved costs one load, and host automation
// has nothing to call.
class BlockParameterSource final
{
public:
    explicit BlockParameterSource (juce::AudioProcessorValueTreeState& parameters);

    // Audio thread: the values of this block.
    const BlockSettings& read() noexcept
    {
        if (const auto moves = ParameterMoves::movesAnywhere(); moves != movesRead || ! readOnce)
            readAll (moves);

        return settings;
    }

private:
    void readAll (juce::uint32 moves) noexcept;

    struct Slot
    {
        const juce::RangedAudioParameter* parameter = nullptr;
        float fallback = 0.0f; // the parameter's default, for an ID the tree lacks

        float get() const noexcept
        {
            return parameter != nullptr ? parameter->convertFrom0to1 (parameter->getValue()) : fallback;
        }
    };

    // In the order of the field lists in BlockSettings.cpp.
    std::vector<Slot> wholeNumbers, switches, values;
    juce::uint32 movesRead = 0;
    bool readOnce = false;
    BlockSettings settings {};
};
