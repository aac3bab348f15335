#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <functional>
#include <vector>

// The processor's message-thread work: renders the preview and saves a
// settled tempo. The audio thread only raises atomic flags: posting a
// message from there, as an AsyncUpdater does, can take a lock inside the
// message queue. So this polls, often while work keeps coming and rarely
// while none does; every instance in the process shares one timer, so an
// idle instance adds no wake-ups of its own. Realtime playback never waits
// for it: the audio thread renders a new chord's first pattern itself.
class RenderRequestPoller final
{
public:
    static constexpr int busyIntervalMs = 10;
    static constexpr int idleIntervalMs = 250;
    static constexpr juce::uint32 lingerMs = 1000;

    // Message thread (or holding its lock). serve runs on every pass and
    // tells whether it found work.
    explicit RenderRequestPoller (std::function<bool()> serve)
        : serveWork (std::move (serve)) { hub->add (*this); }

    ~RenderRequestPoller() { hub->remove (*this); }

    // Message thread: something changed here; serve it soon.
    void wake() { hub->wake(); }

private:
    class Hub final : private juce::Timer
    {
    public:
        void add (RenderRequestPoller& poller)
        {
            pollers.push_back (&poller);

            if (! isTimerRunning())
                startTimer (idleIntervalMs);
        }

        void remove (RenderRequestPoller& poller)
        {
            pollers.erase (std::remove (pollers.begin(), pollers.end(), &poller), pollers.end());

            if (pollers.empty())
                stopTimer();
        }

        void wake()
        {
            lastWorkMs = juce::Time::getMillisecondCounter();

            if (getTimerInterval() != busyIntervalMs)
                startTimer (busyIntervalMs);
        }

    private:
        void timerCallback() override
        {
            const auto now = juce::Time::getMillisecondCounter();

            for (size_t i = 0; i < pollers.size(); ++i)
                if (pollers[i]->serveWork())
                    lastWorkMs = now;

            const auto interval = now - lastWorkMs < lingerMs ? busyIntervalMs : idleIntervalMs;

            if (! pollers.empty() && getTimerInterval() != interval)
                startTimer (interval);
        }

        std::vector<RenderRequestPoller*> pollers;
        juce::uint32 lastWorkMs = 0;
    };

    std::function<bool()> serveWork;
    juce::SharedResourcePointer<Hub> hub;

    JUCE_DECLARE_NON_COPYABLE (RenderRequestPoller)
};
