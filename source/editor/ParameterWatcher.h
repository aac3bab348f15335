#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

// Tells the window which parameters moved. The tree's listeners run on
// whatever thread moved the parameter, the audio thread included (host
// automation), so a move only raises an atomic flag; the window's timer
// polls the flags on the message thread and runs the callbacks there.
// Posting a message from the listener instead would take a lock and may
// allocate on the audio thread.
class ParameterWatcher final
{
public:
    explicit ParameterWatcher (juce::AudioProcessorValueTreeState& parameters);
    ~ParameterWatcher();

    // Message thread. onMove runs from poll() while owner exists.
    void watch (const char* parameterId, juce::Component& owner, std::function<void()> onMove);

    // Message thread: runs the callbacks of the parameters that moved since
    // the last poll; true when any had.
    bool poll();

    // Runs on the message thread when a move happens there (an edit in the
    // window, a preset, a test), so the window need not wait for its next
    // poll to notice.
    std::function<void()> onMessageThreadMove;

private:
    struct Watch;

    juce::AudioProcessorValueTreeState& parameters;
    std::vector<std::unique_ptr<Watch>> watches;

    JUCE_DECLARE_NON_COPYABLE (ParameterWatcher)
};
