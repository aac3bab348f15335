#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>

// Tells the host, once, the values a new instance starts from. The plug-in
// wrappers build the host's view of the parameters from their declared
// defaults when they connect, which is after the constructor has applied the
// start-up preset, and they pass on only changes made after that. So when the
// host first prepares the instance (it has connected by then) every value
// that differs from its default is announced again, on the host's own thread:
// announcing from the plug-in's message thread could cross an edit the host
// makes at the same moment, and a wrapper that writes the announced value
// back would undo that edit.
class InitialValueAnnouncer final
{
public:
    explicit InitialValueAnnouncer (juce::AudioProcessor& processorToAnnounce)
        : processor (processorToAnnounce) {}

    // At the end of construction, once the start-up values are set.
    void startupValuesSet() noexcept { pending = true; }

    // Before a restored state is applied. The VST3 wrapper copies every
    // restored value into the host's view itself, so the announcement would
    // only look like an edit there; the LV2 wrapper passes on only the values
    // the restore changed, which leaves the host on the declared defaults
    // when the state holds the start-up values, so it still announces.
    void stateRestored() noexcept;

    // From prepareToPlay; announces the first time only.
    void hostPreparing();

private:
    juce::AudioProcessor& processor;
    std::atomic<bool> pending { false };
};
