#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>
#include <vector>

// Tells the window which parameters moved. Nothing listens to the tree: a
// move on the message thread reaches the watcher through its parameter
// (ParameterMoves) as it happens, and one on any other thread (host
// automation) is found when the window's timer polls, by comparing each
// watched value with the one last seen. Host automation on the audio thread
// thus runs none of the window's code and never waits for it.
class ParameterWatcher final : private juce::AsyncUpdater
{
private:
    struct Watch;
    struct ParameterFollower;

public:
    // Ends its watch when destroyed, so the callback never outlives what it
    // updates. May outlive the watcher. Message thread.
    class ScopedWatch final
    {
    public:
        ScopedWatch() = default;
        ScopedWatch (ParameterWatcher& watcher, Watch& watch);
        ScopedWatch (ScopedWatch&& other) noexcept;
        ScopedWatch& operator= (ScopedWatch&& other) noexcept;
        ~ScopedWatch();

    private:
        void end();

        juce::WeakReference<ParameterWatcher> watcher;
        Watch* watch = nullptr;

        JUCE_DECLARE_NON_COPYABLE (ScopedWatch)
    };

    explicit ParameterWatcher (juce::AudioProcessorValueTreeState& parameters);
    ~ParameterWatcher() override;

    juce::AudioProcessorValueTreeState& getParameters() noexcept { return parameters; }

    // Message thread. onMove runs while owner exists: for a move on the
    // message thread on the next message, after the code that moved it has
    // returned, and for a move on any other thread from poll().
    void watch (const char* parameterId, juce::Component& owner, std::function<void()> onMove);

    // Message thread. onMove runs at once for a move on the message thread,
    // so a control shows a preset, an undo or its own edit before anything
    // reads it, and from poll() for a move on any other thread; until the
    // returned watch ends.
    [[nodiscard]] ScopedWatch follow (const juce::String& parameterId, std::function<void()> onMove);

    // Message thread: runs the callbacks of the parameters that moved since
    // the last poll; true when any had.
    bool poll();

    // Runs on the message thread when a move happens there (an edit in the
    // window, a preset, a test), so the window need not wait for its next
    // poll to notice.
    std::function<void()> onMessageThreadMove;

private:
    Watch& add (const juce::String& parameterId, juce::Component* owner, std::function<void()> onMove);
    void end (Watch& watch);
    void movedOnMessageThread (juce::AudioProcessorParameter& parameter);
    void removeEnded();
    void handleAsyncUpdate() override { poll(); }

    juce::AudioProcessorValueTreeState& parameters;
    std::vector<std::unique_ptr<Watch>> watches;
    // One per watched parameter that tells its moves, for as long as the watcher lives.
    std::vector<std::unique_ptr<ParameterFollower>> followers;
    // A watch ended from inside a callback stays in the list, ended, until
    // the callbacks return.
    int runningCallbacks = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterWatcher)
    JUCE_DECLARE_NON_COPYABLE (ParameterWatcher)
};
