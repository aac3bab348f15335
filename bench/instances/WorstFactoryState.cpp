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
using InstanceRun::blocks;
using InstanceRun::blockSize;
using InstanceRun::sampleRate;

long eventsOverTheRun (PondwalkerAudioProcessor& processor)
{
    InstanceRun::PlayHead playHead;
    processor.setPlayHead (&playHead);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    long events = 0;

    for (int block = 0; block < blocks; ++block)
    {
        midi.clear();

        if (block == 0)
            for (const auto key : { 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);

        processor.processBlock (audio, midi);
        events += midi.getNumEvents();
        playHead.timeInSamples += blockSize;
    }

    processor.setPlayHead (nullptr);
    return events;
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
