#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Tells the host, once, the values a new instance starts from. The plug-in
// wrappers build the host's view of the parameters from their declared
// defaults when they connect, which is after the constructor has applied the
// start-up preset, and they pass on only changes made after that. So shortly
// after construction every value that differs from its default is announced
// again.
class InitialValueAnnouncer final : private juce::Timer
{
public:
    explicit InitialValueAnnouncer (juce::AudioProcessor& processorToAnnounce);
    ~InitialValueAnnouncer() override;

    // Message thread, at the end of construction.
    void announceOnceHostConnected();

    // Any thread: the host restored a state. The VST3 wrapper copies every
    // restored value into the host's view itself, so the announcement would
    // only look like an edit there; the LV2 wrapper passes on only the values
    // the restore changed, which leaves the host on the declared defaults
    // when the state holds the start-up values, so it still announces.
    void stateRestored() noexcept;

private:
    void timerCallback() override;

    juce::AudioProcessor& processor;
    std::atomic<bool> pending { false };
};
