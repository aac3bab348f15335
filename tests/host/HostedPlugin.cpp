#include "HostedPlugin.h"

#include <iostream>

// The build names the binary with the build machine's path; under Wine a
// path from the root resolves on the current drive.
juce::String HostedPlugin::vst3PathToScan()
{
    const auto binary = vst3Binary();
#if JUCE_WINDOWS
    return binary.getFullPathName();
#else
    // The binary sits in Contents/<architecture>/ of the bundle.
    return binary.getParentDirectory().getParentDirectory().getParentDirectory().getFullPathName();
#endif
}

juce::File HostedPlugin::vst3Binary()
{
    const auto built = juce::File::getCurrentWorkingDirectory().getChildFile (PONDWALKER_VST3_BINARY);
    const auto installed = juce::SystemStats::getEnvironmentVariable ("PONDWALKER_VST3_BUNDLE", {});

    if (installed.isEmpty())
        return built;

    // The same Contents/<architecture>/ path inside the installed bundle.
    const auto builtBundle = built.getParentDirectory().getParentDirectory().getParentDirectory();
    return juce::File (installed).getChildFile (built.getRelativePathFrom (builtBundle));
}

#ifdef PONDWALKER_LV2_BUNDLE
juce::File HostedPlugin::lv2Bundle()
{
    return juce::File (juce::SystemStats::getEnvironmentVariable ("PONDWALKER_LV2_BUNDLE", PONDWALKER_LV2_BUNDLE));
}
#endif

std::unique_ptr<juce::AudioPluginFormat> HostedPlugin::makeFormat (const juce::String& formatName)
{
    if (formatName == "VST3")
        return std::make_unique<juce::VST3PluginFormat>();

   #if JUCE_PLUGINHOST_LV2
    if (formatName == "LV2")
        return std::make_unique<juce::LV2PluginFormat>();
   #endif

    return {};
}

juce::PluginDescription HostedPlugin::describe (juce::AudioPluginFormat& format, const juce::String& bundlePath)
{
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundlePath);

    if (found.size() != 1)
        return {};

    return *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::instantiate (juce::AudioPluginFormat& format,
                                                                      const juce::PluginDescription& description,
                                                                      double sampleRate, int blockSize)
{
    juce::String error;
    auto instance = format.createInstanceFromDescription (description, sampleRate, blockSize, error);

    if (instance == nullptr)
        std::cerr << "could not instantiate " << description.name << ": " << error << std::endl;

    return instance;
}

void HostedPlugin::setByName (juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& text)
{
    for (auto* parameter : instance.getParameters())
        if (parameter->getName (100) == name)
            parameter->setValueNotifyingHost (parameter->getValueForText (text));
}

void HostedPlugin::playPlainSixteenths (juce::AudioPluginInstance& instance)
{
    setByName (instance, "Rate", "1/16");
    setByName (instance, "Gate", "0.50");
    setByName (instance, "Swing", "0.00");
    setByName (instance, "Tie Notes", "Off");
    setByName (instance, "Arp On", "On");
    setByName (instance, "MIDI Channel", "1");
}
