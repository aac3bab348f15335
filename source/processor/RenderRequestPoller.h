#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// The processor's message-thread work: applies a handed-over load, renders
// the preview and saves a settled tempo. The audio thread only raises
// atomic flags: posting a message from there, as an AsyncUpdater does, can
// take a lock inside the message queue. So this polls, often while work
// keeps coming and rarely while none does, so an idle instance costs a few
// wake-ups a second. Realtime playback never waits for it: the audio
// thread renders a new chord's first pattern itself.
class RenderRequestPoller final : private juce::Timer
{
public:
    static constexpr int busyIntervalMs = 10;
    static constexpr int idleIntervalMs = 250;
    static constexpr juce::uint32 lingerMs = 1000;

    // Any thread. serve runs on the message thread on every pass and tells
    // whether it found work.
    explicit RenderRequestPoller (std::function<bool()> serve) : serveWork (std::move (serve))
    {
        startTimer (idleIntervalMs);
    }

    ~RenderRequestPoller() override { stopTimer(); }

    // Message thread: something changed here; serve it soon.
    void wake()
    {
        lastWorkMs = juce::Time::getMillisecondCounter();

        if (getTimerInterval() != busyIntervalMs)
            startTimer (busyIntervalMs);
    }

    // Any thread: no further passes start (one under way may still finish).
    void stop() { stopTimer(); }

private:
    void timerCallback() override
    {
        const auto now = juce::Time::getMillisecondCounter();

        if (serveWork())
            lastWorkMs = now;

        const auto interval = now - lastWorkMs < lingerMs ? busyIntervalMs : idleIntervalMs;

        if (getTimerInterval() != interval)
            startTimer (interval);
    }

    std::function<bool()> serveWork;
    juce::uint32 lastWorkMs = 0;

    JUCE_DECLARE_NON_COPYABLE (RenderRequestPoller)
};
