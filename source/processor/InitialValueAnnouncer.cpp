#include "processor/InitialValueAnnouncer.h"

namespace
{
// A host sets up its side of a new instance in one go right after creating
// it; the wrapper's own message thread may run beside that set-up, so the
// announcement waits a little longer than one turn of the message loop.
constexpr int delayMilliseconds = 100;
} // namespace

InitialValueAnnouncer::InitialValueAnnouncer (juce::AudioProcessor& processorToAnnounce)
    : processor (processorToAnnounce)
{
}

InitialValueAnnouncer::~InitialValueAnnouncer()
{
    stopTimer();
}

void InitialValueAnnouncer::announceOnceHostConnected()
{
    pending = true;
    startTimer (delayMilliseconds);
}

void InitialValueAnnouncer::stateRestored() noexcept
{
    if (processor.wrapperType == juce::AudioProcessor::wrapperType_VST3)
        pending = false;
}

void InitialValueAnnouncer::timerCallback()
{
    stopTimer();

    if (! pending.exchange (false))
        return;

    // Only the wrappers' listeners hear something new: the value itself does
    // not change, so the parameter tree's own listeners stay quiet.
    for (auto* parameter : processor.getParameters())
        if (const auto value = parameter->getValue(); value != parameter->getDefaultValue())
            parameter->sendValueChangedMessageToListeners (value);
}
