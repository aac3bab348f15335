#pragma once

#include <juce_events/juce_events.h>

// With PWK_AUTORUN_QUIT set to a number of seconds, the app quits through
// its normal shutdown path after that time, so scripted runs and the smoke
// and package checks can start it and see a clean exit. Message thread.
class TimedQuit final : private juce::Timer
{
public:
    TimedQuit();

private:
    void timerCallback() override;
};
