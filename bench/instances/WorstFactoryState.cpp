#include "InstanceRun.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

// Writes the saved state of the factory preset that sends the most MIDI
// events over the instance benchmark's run (held C E G, 3,000 blocks of 512
// samples at 48 kHz and 120 bpm): the worst pattern a host meets through
// the plug-in's entry point.
//   pondwalker_bench_worst_state out.state
namespace
{
using InstanceRun::blockSize;
using InstanceRun::sampleRate;

long eventsOverTheRun (PondwalkerAudioProcessor& processor)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    return InstanceRun::play (processor);
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: pondwalker_bench_worst_state out.state\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInit;
    long worstEvents = -1;
    juce::String worstName;
    juce::MemoryBlock worstState;

    for (int index = 0;; ++index)
    {
        PondwalkerAudioProcessor processor;
        auto& presets = processor.getEditorContext().presets;

        if (index >= presets.factoryCount())
            break;

        presets.loadByIndex (index);
        processor.refreshPreview();
        juce::MemoryBlock state;
        processor.getStateInformation (state);

        if (const auto events = eventsOverTheRun (processor); events > worstEvents)
        {
            worstEvents = events;
            worstName = presets.entries()[(size_t) index].name;
            worstState = state;
        }
    }

    if (worstEvents < 0 || ! juce::File (argv[1]).replaceWithData (worstState.getData(), worstState.getSize()))
        return 1;

    std::cout << worstName << ": " << worstEvents << " events\n";
    return 0;
}
