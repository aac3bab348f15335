#pragma once

#include "processor/CallbackGate.h"

#include <juce_events/juce_events.h>

#include <functional>

// The processor's message-thread work: adopts a handed-over load into the
// song, renders the preview and saves a settled tempo. The audio thread only raises
// atomic flags: posting a message from there, as an AsyncUpdater does, can
// take a lock inside the message queue. So this polls: often while work
// keeps coming, at a control rate while the transport plays (host
// automation re-renders what plays), and rarely otherwise, so an idle
// instance costs a few wake-ups a second. Realtime playback never waits
// for it: the audio thread renders a new chord's first pattern itself.
class RenderRequestPoller final : private juce::Timer
{
public:
    static constexpr int busyIntervalMs = 10;
    static constexpr int playingIntervalMs = 40;
    static constexpr int idleIntervalMs = 500;
    static constexpr juce::uint32 lingerMs = 1000;

    // What a pass found.
    enum class Found
    {
        work,
        nothingWhilePlaying,
        nothing
    };

    // Any thread. serve runs on the message thread on every pass, each
    // whole pass inside the gate, so that closing it waits for a pass under
    // way and no pass starts after it.
    RenderRequestPoller (CallbackGate& gateToPassThrough, std::function<Found()> serve)
        : gate (gateToPassThrough), serveWork (std::move (serve))
    {
    }

    ~RenderRequestPoller() override { stopTimer(); }

    // Any thread, once everything serve reads exists.
    void start() { startTimer (idleIntervalMs); }

    // Message thread: something changed here; serve it soon.
    void wake()
    {
        lastWorkMs = juce::Time::getMillisecondCounter();

        if (getTimerInterval() != busyIntervalMs)
            startTimer (busyIntervalMs);
    }

    // Any thread, once the gate is closed: no further callbacks come.
    void stop() { stopTimer(); }

private:
    void timerCallback() override
    {
        if (! gate.enter())
            return;

        const auto now = juce::Time::getMillisecondCounter();
        const auto found = serveWork();

        if (found == Found::work)
            lastWorkMs = now;

        const auto interval = now - lastWorkMs < lingerMs           ? busyIntervalMs
                              : found == Found::nothingWhilePlaying ? playingIntervalMs
                                                                    : idleIntervalMs;

        if (getTimerInterval() != interval)
            startTimer (interval);

        gate.leave();
    }

    CallbackGate& gate;
    std::function<Found()> serveWork;
    juce::uint32 lastWorkMs = 0;

    JUCE_DECLARE_NON_COPYABLE (RenderRequestPoller)
};
