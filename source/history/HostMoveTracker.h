#pragma once

#include "history/Clock.h"
#include "model/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

namespace PwkUndo
{
// The parameters of the global list (bit i of global) and of the per-scene
// list (bit i of scene) that the host moved.
struct MovedMask
{
    juce::uint32 global = 0;
    juce::uint32 scene = 0;
};

// Remembers when the host, rather than the editor, last moved each global
// and per-scene parameter, so the history can keep automation out of undo
// steps. Moves made on the message thread are the editor's (or the model's
// own pushes); moves from any other thread are the host's.
class HostMoveTracker final : private juce::AudioProcessorValueTreeState::Listener
{
public:
    explicit HostMoveTracker (juce::AudioProcessorValueTreeState& parameters, Clock clock = systemMilliseconds);
    ~HostMoveTracker() override;

    // Any thread: the parameter tree's callback. Only writes the two time arrays.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    // Message thread: the parameters whose last host move is at or after time.
    MovedMask movedSince (juce::uint32 time) const;

    static constexpr int numWatched = ParamIds::numGlobal + ParamIds::numScene;

private:
    static int indexOf (const juce::String& parameterID);

    juce::AudioProcessorValueTreeState& parameters;
    Clock clock;

    // 0 = never.
    std::array<std::atomic<juce::uint32>, (size_t) numWatched> lastHostMove;
    std::array<std::atomic<juce::uint32>, (size_t) numWatched> lastEditorMove;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostMoveTracker)
};
} // namespace PwkUndo
