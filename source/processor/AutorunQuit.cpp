#include "processor/AutorunQuit.h"

#include <juce_audio_processors/juce_audio_processors.h>

AutorunQuit::AutorunQuit()
{
    if (juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_Standalone)
        return;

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
