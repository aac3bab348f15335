#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

// Serves the audio thread's render requests on the message thread within a
// few milliseconds. The audio thread only raises an atomic flag: posting a
// message from there, as an AsyncUpdater does, can take a lock inside the
// message queue.
class RenderRequestPoller final : private juce::Timer
{
public:
    static constexpr int intervalMs = 5;

    // Message thread. serve runs on the message thread after each request.
    RenderRequestPoller (std::atomic<bool>& requestFlag, std::function<void()> serve)
        : flag (requestFlag), serveRequest (std::move (serve))
    {
        startTimer (intervalMs);
    }

    ~RenderRequestPoller() override { stopTimer(); }

private:
    void timerCallback() override
    {
        if (flag.exchange (false, std::memory_order_acq_rel))
            serveRequest();
    }

    std::atomic<bool>& flag;
    std::function<void()> serveRequest;

    JUCE_DECLARE_NON_COPYABLE (RenderRequestPoller)
};
