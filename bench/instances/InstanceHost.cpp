#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <unistd.h>
#include <vector>

// A host as small as the measurement allows, loading a VST3 through JUCE's
// own hosting:
//   instance_host <bundle.vst3> create <count>
//       creates and prepares count instances one after another; prints the
//       time of the first, the mean time of the others and the resident
//       memory each added
//   instance_host <bundle.vst3> play [state]
//       one instance (loaded with a saved state when given) plays the held
//       chord C E G over 3,000 blocks of 512 samples with the transport
//       running; callgrind counts what its entry point costs
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksPlayed = 3000;

struct RunningPlayHead final : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setBpm (120.0);
        info.setTimeInSamples (timeInSamples);
        info.setTimeInSeconds ((double) timeInSamples / sampleRate);
        info.setPpqPosition ((double) timeInSamples / sampleRate * 2.0);
        return info;
    }

    juce::int64 timeInSamples = 0;
};

double residentKilobytes()
{
    std::ifstream statm ("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return (double) resident * (double) sysconf (_SC_PAGESIZE) / 1024.0;
}

std::unique_ptr<juce::AudioPluginInstance> instantiate (juce::AudioPluginFormat& format,
                                                        const juce::PluginDescription& description)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);

    if (instance == nullptr)
        std::cerr << "could not instantiate " << description.name << ": " << error << std::endl;
    else
        instance->prepareToPlay (sampleRate, blockSize);

    return instance;
}

int create (juce::AudioPluginFormat& format, const juce::PluginDescription& description, int count)
{
    std::vector<std::unique_ptr<juce::AudioPluginInstance>> instances;
    const auto before = residentKilobytes();
    double firstMs = 0.0, othersMs = 0.0;
    double afterFirst = before;

    for (int i = 0; i < count; ++i)
    {
        const auto started = std::chrono::steady_clock::now();
        instances.push_back (instantiate (format, description));
        const auto ms = std::chrono::duration<double, std::milli> (std::chrono::steady_clock::now() - started).count();

        if (instances.back() == nullptr)
            return 1;

        if (i == 0)
        {
            firstMs = ms;
            afterFirst = residentKilobytes();
        }
        else
        {
            othersMs += ms;
        }
    }

    const auto after = residentKilobytes();
    std::cout << "first_ms " << firstMs << "\n"
              << "each_ms " << (count > 1 ? othersMs / (count - 1) : firstMs) << "\n"
              << "first_kb " << afterFirst - before << "\n"
              << "each_kb " << (count > 1 ? (after - afterFirst) / (count - 1) : afterFirst - before) << "\n";
    return 0;
}

// The document JUCE's VST3 hosting keeps a plug-in's state in.
juce::MemoryBlock hostStateFor (const juce::MemoryBlock& pluginState)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock document;
    juce::AudioProcessor::copyXmlToBinary (state, document);
    return document;
}

int play (juce::AudioPluginFormat& format, const juce::PluginDescription& description, const juce::String& statePath)
{
    auto instance = instantiate (format, description);

    if (instance == nullptr)
        return 1;

    if (statePath.isNotEmpty())
    {
        juce::MemoryBlock pluginState;

        if (! juce::File (statePath).loadFileAsData (pluginState))
            return 1;

        const auto document = hostStateFor (pluginState);
        instance->setStateInformation (document.getData(), (int) document.getSize());
    }

    RunningPlayHead playHead;
    instance->setPlayHead (&playHead);
    juce::AudioBuffer<float> audio (instance->getTotalNumOutputChannels(), blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (1 << 16);
    long events = 0;

    for (int block = 0; block < blocksPlayed; ++block)
    {
        midi.clear();

        if (block == 0)
            for (const auto key : { 60, 64, 67 })
                midi.addEvent (juce::MidiMessage::noteOn (1, key, (juce::uint8) 100), 0);

        instance->processBlock (audio, midi);
        events += midi.getNumEvents();
        playHead.timeInSamples += blockSize;
    }

    instance->setPlayHead (nullptr);
    std::cout << "blocks " << blocksPlayed << "\nevents " << events << "\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
    {
        std::cerr << "usage: instance_host <bundle.vst3> create <count> | play [state]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI juceInit;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, juce::File (argv[1]).getFullPathName());

    if (found.size() != 1)
    {
        std::cerr << "no single plug-in in " << argv[1] << "\n";
        return 1;
    }

    const juce::String mode (argv[2]);

    if (mode == "create" && argc == 4)
        return create (format, *found[0], juce::String (argv[3]).getIntValue());

    if (mode == "play")
        return play (format, *found[0], argc > 3 ? juce::String (argv[3]) : juce::String());

    return 2;
}
