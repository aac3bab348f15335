#pragma once

#include "history/Clock.h"
#include "history/ParameterMoves.h"
#include "model/ParameterIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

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
// own pushes), heard as they happen; moves from any other thread are the
// host's, found in the parameters' move counts when the tracker is asked or
// the editor moves the same parameter, so host automation reaches no code
// of it. Message thread.
class HostMoveTracker final
{
public:
    explicit HostMoveTracker (juce::AudioProcessorValueTreeState& parameters, Clock clock = systemMilliseconds);
    ~HostMoveTracker();

    // Takes in the moves since the last call, stamped with the time now.
    void takeInMoves();

    // The parameters whose last host move is at or after time, after taking
    // in the moves since the last call.
    MovedMask movedSince (juce::uint32 time);

    static constexpr int numWatched = ParamIds::numGlobal + ParamIds::numScene;

private:
    struct Watched final : ParameterMoves::Follower
    {
        void movedOnMessageThread (ParameterMoves&) override;
        void takeInHostMoves (juce::uint32 now);

        ParameterMoves* moves = nullptr; // nullptr for a parameter that does not count
        HostMoveTracker* owner = nullptr;
        juce::uint32 hostMovesSeen = 0;
        juce::uint32 lastHostMove = 0, lastEditorMove = 0; // 0 = never
    };

    juce::uint32 now() const;

    Clock clock;
    std::array<Watched, (size_t) numWatched> watched;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostMoveTracker)
};
} // namespace PwkUndo
