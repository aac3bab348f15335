#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Tells the window which parameters moved. The tree's listeners run on
// whatever thread moved the parameter, the audio thread included (host
// automation), so a move there only raises an atomic flag; the window's
// timer polls the flags on the message thread and runs the callbacks there.
// Posting a message from the listener instead would take a lock and may
// allocate on the audio thread.
class ParameterWatcher final : private juce::AsyncUpdater
{
private:
    struct Watch;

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
    Watch& add (std::unique_ptr<Watch> watch);
    void end (Watch& watch);
    void runAtOnce (Watch& watch);
    void removeEnded();
    void handleAsyncUpdate() override { poll(); }

    juce::AudioProcessorValueTreeState& parameters;
    std::vector<std::unique_ptr<Watch>> watches;
    // A watch ended from inside a callback stays in the list, ended, until
    // the callbacks return.
    int runningCallbacks = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (ParameterWatcher)
    JUCE_DECLARE_NON_COPYABLE (ParameterWatcher)
};
