/*
 * Arms a one-shot timer from the environment; text that is missing, not a number, zero or negative
 * yields no positive delay, so nothing starts.
 */
#include "standalone/autorun/AutorunQuit.h"

#include <juce_gui_basics/juce_gui_basics.h>

AutorunQuit::AutorunQuit()
{
    const auto seconds = juce::SystemStats::getEnvironmentVariable ("PWK_AUTORUN_QUIT", {}).getDoubleValue();

    if (seconds > 0.0)
        startTimer (juce::jmax (1, juce::roundToInt (seconds * 1000.0)));
}

void AutorunQuit::timerCallback()
{
    stopTimer();

    if (auto* app = juce::JUCEApplicationBase::getInstance())
        app->systemRequestedQuit();
}
