#include "processor/InitialValueAnnouncer.h"

void InitialValueAnnouncer::stateRestored() noexcept
{
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_VST3)
        pending = false;
}

void InitialValueAnnouncer::hostPreparing()
{
    if (! pending.exchange (false))
        return;

    // Only the wrappers' listeners hear something new: the value itself does
    // not change, so the parameter tree's own listeners stay quiet.
    for (auto* parameter : processor.getParameters())
        if (const auto value = parameter->getValue(); value != parameter->getDefaultValue())
            parameter->sendValueChangedMessageToListeners (value);
}
