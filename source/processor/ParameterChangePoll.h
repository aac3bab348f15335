#pragma once

#include "history/ParameterMoves.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>

// Hears the moves of a few parameters without listeners. A move on the
// message thread is told at once by its parameter (ParameterMoves); one on
// any other thread is found by poll(), which compares the tree's raw values
// with those last seen and which the audio thread calls at the start of a
// block and the message thread on its passes. Whichever sees a move first
// handles it, once, so host automation only ever stores a value. What
// reads the raw values (a render) hears a message-thread move a second
// time, settled, once they hold it.
class ParameterChangePoll final
{
public:
    enum class Move
    {
        // On the message thread, told by the parameter as it moves: its raw
        // value still holds the old value.
        onMessageThread,
        // On another thread, found by a poll once the raw value holds it.
        elsewhere,
        // A move on the message thread whose raw value now holds it too.
        settled
    };

    // Runs with the parameter's ID (one of the given pointers), its new
    // plain value and which move it is; on the audio thread too, so it must
    // neither lock nor allocate there.
    using Reaction = std::function<void (const char* id, float value, Move move)>;

    ParameterChangePoll (juce::AudioProcessorValueTreeState& parameters, const char* const* ids, size_t count,
                         Reaction react);
    ~ParameterChangePoll();

    // Any thread: handles the moves no one has handled yet; true when any.
    bool poll() noexcept;

    // The same, at the cost of one load when no parameter anywhere moved
    // and nothing waited since the last call. The audio thread's.
    bool pollIfAnythingMoved() noexcept
    {
        const auto moves = ParameterMoves::movesAnywhere();

        if (moves == movesScanned.load (std::memory_order_relaxed) && ! scanAgain.load (std::memory_order_relaxed))
            return false;

        return pollAfterMoves (moves);
    }

private:
    struct Watched final : ParameterMoves::Follower
    {
        void movedOnMessageThread (ParameterMoves&) override { owner->handleMessageThreadMove (*this); }

        ParameterChangePoll* owner = nullptr;
        const char* id = nullptr;
        juce::RangedAudioParameter* parameter = nullptr;
        ParameterMoves* moves = nullptr;
        std::atomic<float>* raw = nullptr;
        std::atomic<float> seen { 0.0f }; // the raw value last handled
        std::atomic<bool> unsettled { false }; // a message-thread move waits for its raw value
    };

    void handleMessageThreadMove (Watched& watched);

    bool pollAfterMoves (juce::uint32 moves) noexcept;

    // Scans every parameter; true when a move still waits to settle.
    bool scan (bool& anyHandled) noexcept;

    const Reaction reaction;
    std::unique_ptr<Watched[]> watched;
    size_t count = 0;
    std::atomic<juce::uint32> movesScanned { 0 };
    std::atomic<bool> scanAgain { true };

    JUCE_DECLARE_NON_COPYABLE (ParameterChangePoll)
};
