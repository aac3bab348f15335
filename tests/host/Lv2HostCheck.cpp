#include "ExpectedParameters.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

namespace
{
juce::String lv2Bundle() { return HostedPlugin::lv2Bundle().getFullPathName(); }

// LV2 hosts find plug-ins by URI among the bundles they have scanned, so the
// built bundle's folder is scanned first.
std::unique_ptr<juce::AudioPluginFormat> makeLv2FormatSeeingTheBuild()
{
    auto format = HostedPlugin::makeFormat ("LV2");
    const juce::FileSearchPath buildFolder (juce::File (lv2Bundle()).getParentDirectory().getFullPathName());
    const auto found = format->searchPathsForPlugins (buildFolder, false, false);
    EXPECT_TRUE (found.contains (PONDWALKER_LV2URI)) << found.joinIntoString (", ");
    return format;
}

juce::String stateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state.toString();
}

void loadState (juce::AudioPluginInstance& instance, const juce::String& state)
{
    instance.setStateInformation (state.toRawUTF8(), (int) state.getNumBytesAsUTF8());
}

// The plug-in's document in a state the host saved, with one parameter's
// value changed: a patch the instance does not hold.
juce::String withParameterValue (const juce::String& state, const juce::String& id, double value)
{
    const auto quote = state.indexOf (state.indexOf ("StateString>"), "\"") + 1;
    const auto end = state.indexOfChar (quote, '"');
    juce::MemoryBlock document;

    if (quote <= 0 || end < quote || ! document.fromBase64Encoding (state.substring (quote, end)))
        return {};

    auto xml = juce::AudioProcessor::getXmlFromBinary (document.getData(), (int) document.getSize());

    if (xml == nullptr || xml->getChildByAttribute ("id", id) == nullptr)
        return {};

    xml->getChildByAttribute ("id", id)->setAttribute ("value", value);
    juce::AudioProcessor::copyXmlToBinary (*xml, document);
    return state.replaceSection (quote, end - quote, document.toBase64Encoding());
}
} // namespace

TEST (Lv2HostCheck, LoadsWithItsParametersAndProcesses)
{
    auto format = makeLv2FormatSeeingTheBuild();
    const auto description = HostedPlugin::describe (*format, PONDWALKER_LV2URI);
    ASSERT_EQ (description.name, "Pondwalker") << "bundle not found or not loadable: " << lv2Bundle();
    EXPECT_EQ (description.manufacturerName, "Brindlewick");

    auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    ASSERT_NE (instance, nullptr);

    const auto& parameters = instance->getParameters();
    ASSERT_GE (parameters.size(), expectedParameterCount);

    // LV2 has no parameter index order (hosts list ports by symbol), so every
    // parameter must be there by name, whatever the order.
    juce::StringArray names;

    for (const auto* parameter : parameters)
        names.add (parameter->getName (100));

    for (const auto& expected : expectedParameters)
        EXPECT_TRUE (names.contains (expected.name)) << expected.name;

    instance->enableAllBuses();
    instance->prepareToPlay (48000.0, 512);
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;

    for (int block = 0; block < 8; ++block)
        instance->processBlock (audio, midi);

    instance->releaseResources();
}

// An LV2 host creates and frees instances on its own thread while the
// plug-in's timers render on the plug-in's message thread. Each block here
// changes the held notes, which has the next 5 ms tick render again, so the
// message thread is often mid-render when the host frees the instance; the
// free must wait for that render rather than free the pattern under it.
TEST (Lv2HostCheck, InstancesFreedWhileTheirTimersRenderAreClean)
{
    auto format = makeLv2FormatSeeingTheBuild();
    const auto description = HostedPlugin::describe (*format, PONDWALKER_LV2URI);
    ASSERT_EQ (description.name, "Pondwalker");

    juce::Random random (7);

    for (int round = 0; round < 12; ++round)
    {
        auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
        ASSERT_NE (instance, nullptr);

        instance->enableAllBuses();
        instance->prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;

        for (int block = 0; block < 30; ++block)
        {
            midi.clear();
            midi.addEvent (block % 2 == 0 ? juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100)
                                          : juce::MidiMessage::noteOff (1, 60),
                           0);
            instance->processBlock (audio, midi);
            juce::Thread::sleep (1);
        }

        // Anywhere in the next tick's period.
        juce::Thread::sleep (random.nextInt (7));
    }
}

// The plug-in's document is stored as JUCE's base64 text, whose decoded size
// stands before a dot. A damaged size is refused by the wrapper's restore
// rather than allocated as it stands, and the instance keeps its patch.
TEST (Lv2HostCheck, AStateWithADamagedSizePrefixIsRefused)
{
    auto format = makeLv2FormatSeeingTheBuild();
    const auto description = HostedPlugin::describe (*format, PONDWALKER_LV2URI);
    ASSERT_EQ (description.name, "Pondwalker");

    auto instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
    ASSERT_NE (instance, nullptr);
    const auto previous = stateOf (*instance);
    const auto saved = withParameterValue (previous, "root", 6.0);
    ASSERT_TRUE (saved.isNotEmpty());

    const auto quote = saved.indexOf (saved.indexOf ("StateString>"), "\"") + 1;
    const auto dot = saved.indexOfChar (quote, '.');
    ASSERT_GT (quote, 0);
    ASSERT_GT (dot, quote);

    for (const auto* prefix : { "-1", "4294967295", "18446744073709551615", "99999999" })
    {
        SCOPED_TRACE (prefix);
        loadState (*instance, saved.replaceSection (quote, dot - quote, prefix));
        EXPECT_EQ (stateOf (*instance), previous);
    }

    // The undamaged state loads, once the plug-in's message thread applies it.
    loadState (*instance, saved);

    for (int waited = 0; waited < 200 && stateOf (*instance) != saved; ++waited)
        juce::Thread::sleep (5);

    EXPECT_EQ (stateOf (*instance), saved);
}
