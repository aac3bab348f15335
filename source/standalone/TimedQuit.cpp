#include "standalone/TimedQuit.h"

TimedQuit::TimedQuit()
{
    const auto seconds = juce::SystemStats::getEnvironmentVariable ("PWK_AUTORUN_QUIT", {}).getDoubleValue();

    if (seconds > 0.0)
        startTimer (juce::jmax (1, juce::roundToInt (seconds * 1000.0)));
}

void TimedQuit::timerCallback()
{
    stopTimer();

    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
