#pragma once

#include <juce_events/juce_events.h>

// Developer facility of the standalone app: with PWK_AUTORUN_QUIT set to a
// number of seconds, the app quits through its normal shutdown path after
// that time, so scripted runs and smoke tests can check a clean exit.
// Message thread.
class AutorunQuit final : private juce::Timer
{
public:
    AutorunQuit();

private:
    void timerCallback() override;
};
