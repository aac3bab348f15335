#include "ExpectedParameters.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

// Damaged project states fed to the real VST3 binary the way a host hands
// them back. JUCE's VST3 wrapper appends a trailer to the plug-in's own
// document: 8 zero bytes, its private data, that data's size as 8 bytes and
// the text "JUCEPrivateData". It reads the trailer back before the plug-in
// sees anything, so damage there must neither crash the host nor half-load
// the plug-in.
namespace
{
constexpr const char* trailerMark = "JUCEPrivateData";
constexpr size_t trailerMarkSize = 15;
constexpr size_t trailerSize = 8 + 8 + trailerMarkSize; // with no private data

// A JUCE host keeps a VST3's state as a binary XML blob whose "IComponent"
// child holds the component's state in base64.
juce::MemoryBlock componentStateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock hostState, component;
    instance.getStateInformation (hostState);

    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* child = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (child->getAllSubText());

    return component;
}

void loadComponentState (juce::AudioPluginInstance& instance, const juce::MemoryBlock& component)
{
    juce::XmlElement xml ("VST3PluginState");
    xml.createNewChildElement ("IComponent")->addTextElement (component.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (xml, hostState);
    instance.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

void setSizeField (juce::MemoryBlock& component, juce::uint64 size)
{
    const auto littleEndian = juce::ByteOrder::swapIfBigEndian (size);
    std::memcpy (static_cast<char*> (component.getData()) + component.getSize() - trailerMarkSize - 8, &littleEndian, 8);
}

// The trailer as the builds before this one wrote it, when JUCE's wrapper
// supplied the bypass and kept its value in the private data.
juce::MemoryBlock withBypassInPrivateData (const juce::MemoryBlock& component, bool bypassed)
{
    juce::MemoryBlock older (component.getData(), component.getSize() - trailerSize);
    juce::MemoryOutputStream out (older, true);
    out.writeInt64 (0);
    juce::ValueTree privateData (trailerMark);
    privateData.setProperty ("Bypass", bypassed, nullptr);
    juce::MemoryOutputStream tree;
    privateData.writeToStream (tree);
    out.write (tree.getData(), tree.getDataSize());
    out.writeInt64 ((juce::int64) tree.getDataSize());
    out.write (trailerMark, trailerMarkSize);
    out.flush();
    return older;
}

// A state as those builds saved it: without a bypass value in the document.
juce::MemoryBlock olderState (const juce::MemoryBlock& component, bool bypassed)
{
    auto document = juce::AudioProcessor::getXmlFromBinary (component.getData(), (int) (component.getSize() - trailerSize));

    if (document == nullptr)
        return {};

    document->removeChildElement (document->getChildByAttribute ("id", "byps"), true);
    juce::MemoryBlock older;
    juce::AudioProcessor::copyXmlToBinary (*document, older);
    older.append (static_cast<const char*> (component.getData()) + component.getSize() - trailerSize, trailerSize);
    return withBypassInPrivateData (older, bypassed);
}

class DamagedStateHostCheck : public HostedVst3Test
{
protected:
    void SetUp() override
    {
        HostedVst3Test::SetUp();

        if (HasFatalFailure())
            return;

        // The patch that is saved and damaged...
        auto saving = HostedPlugin::instantiate (*format, description, 48000.0, 512);
        ASSERT_NE (saving, nullptr);
        HostedPlugin::setByName (*saving, "Mode", "Converge");
        HostedPlugin::setByName (*saving, "Root", "F#");
        HostedPlugin::setByName (*saving, "Chord Type", "9th");
        HostedPlugin::setByName (*saving, "Length", "8");
        saved = componentStateOf (*saving);

        for (int i = 0; i < expectedParameterCount; ++i)
            savedValues.add (saving->getParameters()[i]->getCurrentValueAsText());
        ASSERT_GT (saved.getSize(), trailerSize);
        ASSERT_EQ (std::memcmp (static_cast<const char*> (saved.getData()) + saved.getSize() - trailerMarkSize,
                                trailerMark, trailerMarkSize),
                   0);

        // ...and the one the instance plays before it loads the damaged copy.
        instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
        ASSERT_NE (instance, nullptr);
        HostedPlugin::setByName (*instance, "Mode", "Down");
        HostedPlugin::setByName (*instance, "Root", "D");
        HostedPlugin::setByName (*instance, "Chord Type", "7th");
        previous = componentStateOf (*instance);
        ASSERT_NE (previous, saved);

        instance->enableAllBuses();
        instance->setNonRealtime (true);
        instance->setPlayHead (&playHead);
        instance->prepareToPlay (48000.0, 512);
    }

    void TearDown() override
    {
        if (instance != nullptr)
            instance->releaseResources();
    }

    // Half a bar with C E G held: the note-ons that come out after the first
    // block, which passes the chord itself through when bypassed.
    int notesPlayed()
    {
        juce::AudioBuffer<float> audio (2, 512);
        juce::MidiBuffer midi;
        int noteOns = 0;

        for (int block = 0; block < 24; ++block)
        {
            midi.clear();

            for (auto note : { 60, 64, 67 })
            {
                if (block == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, note, (juce::uint8) 100), 0);
                else if (block == 23)
                    midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
            }

            instance->processBlock (audio, midi);

            for (const auto metadata : midi)
                noteOns += block > 0 && metadata.getMessage().isNoteOn() ? 1 : 0;

            playHead.timeInSamples += 512;
        }

        return noteOns;
    }

    // Loads each damaged copy over the previous patch: the instance must end
    // up with the previous patch or the saved one, whole, and play it.
    void expectEachLoadsWhole (const std::vector<juce::MemoryBlock>& damaged)
    {
        for (size_t i = 0; i < damaged.size() && ! HasFailure(); ++i)
        {
            SCOPED_TRACE ("damaged copy " + std::to_string (i) + " of " + std::to_string (damaged.size()));
            loadComponentState (*instance, previous);
            loadComponentState (*instance, damaged[i]);

            const auto now = componentStateOf (*instance);
            EXPECT_TRUE (now == previous || now == saved) << "the instance holds a patch nobody saved";
            EXPECT_GT (notesPlayed(), 0);
        }
    }

    std::unique_ptr<juce::AudioPluginInstance> instance;
    ManualPlayHead playHead;
    juce::MemoryBlock saved, previous;
    juce::StringArray savedValues;
};
} // namespace

// The processor has a bypass of its own, so JUCE's wrapper keeps no private
// data: its trailer is only the zero bytes, a zero size and the mark.
TEST_F (DamagedStateHostCheck, TheBypassIsThePluginsOwnAndSurvivesAReload)
{
    auto* bypass = instance->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    EXPECT_EQ (bypass->getName (100), expectedBypass.name);
    EXPECT_EQ (bypass->getText (bypass->getDefaultValue(), 100), expectedBypass.defaultText);
    EXPECT_EQ (instance->getParameters().indexOf (bypass), expectedParameterCount);

    // Hosts keep automation under the VST3 id, which JUCE makes from the
    // parameter id; JUCE's own bypass had the fixed id 'byps'.
    auto* hosted = dynamic_cast<juce::HostedAudioProcessorParameter*> (bypass);
    ASSERT_NE (hosted, nullptr);
    EXPECT_EQ (hosted->getParameterID(), juce::String (juce::String ("byps").hashCode()));

    juce::MemoryBlock zeroSize (8, true);
    const auto* sizeField = static_cast<const char*> (saved.getData()) + saved.getSize() - trailerMarkSize - 8;
    EXPECT_EQ (std::memcmp (sizeField, zeroSize.getData(), 8), 0);

    // Bypassed, the arpeggio stops.
    bypass->setValueNotifyingHost (1.0f);
    EXPECT_EQ (notesPlayed(), 0);

    const auto bypassed = componentStateOf (*instance);
    bypass->setValueNotifyingHost (0.0f);
    loadComponentState (*instance, bypassed);
    EXPECT_GE (bypass->getValue(), 0.5f);

    // A state from before has no bypass value: it loads playing, once the
    // plug-in's message thread has applied the whole document (the values
    // the document holds move at once).
    loadComponentState (*instance, olderState (saved, true));

    for (int waited = 0; waited < 200 && bypass->getValue() >= 0.5f; ++waited)
        juce::Thread::sleep (5);

    for (int i = 0; i < expectedParameterCount; ++i)
        EXPECT_EQ (instance->getParameters()[i]->getCurrentValueAsText(), savedValues[i]) << expectedParameters[i].name;

    EXPECT_LT (bypass->getValue(), 0.5f);
    EXPECT_GT (notesPlayed(), 0);
}

// Two characters changed in the high bytes of the private data's size: the
// wrapper subtracts the huge size and hands a pointer far outside the state
// to whoever parses the private data.
TEST_F (DamagedStateHostCheck, ADamagedPrivateDataSizeLoadsWithoutACrash)
{
    const auto damage = [] (juce::MemoryBlock component) {
        auto* bytes = static_cast<char*> (component.getData()) + component.getSize() - trailerMarkSize - 2;
        bytes[0] = 'A';
        bytes[1] = 'A';
        return component;
    };

    expectEachLoadsWhole ({ damage (saved), damage (withBypassInPrivateData (saved, false)) });
}

// The size the wrapper works out from the trailer, handed to the plug-in,
// is below zero or beyond the end of the data.
TEST_F (DamagedStateHostCheck, ASizeBelowZeroOrBeyondTheDataLoadsWithoutACrash)
{
    const auto documentSize = (juce::uint64) (saved.getSize() - trailerSize);
    std::vector<juce::MemoryBlock> damaged;

    for (auto handedSize : { (juce::uint64) -16, (juce::uint64) -1, documentSize + 1000, documentSize + 0x7fff0000,
                             documentSize - 1, (juce::uint64) 1 })
    {
        auto component = saved;
        setSizeField (component, documentSize - handedSize);
        damaged.push_back (component);
    }

    expectEachLoadsWhole (damaged);
}

// What the VST3 state fuzzer found: a trailer size below zero that makes the
// wrapper hand on more than the buffer holds, and a length in the plug-in's
// own header (after its 4-byte magic) that fits that inflated size. A
// trailer that does not fit is ignored, so the plug-in sees the real size
// and refuses the header, without reading past the end.
TEST_F (DamagedStateHostCheck, AHeaderLengthThatFitsOnlyAMiscountedSizeIsRefused)
{
    const auto documentSize = (juce::uint64) (saved.getSize() - trailerSize);
    std::vector<juce::MemoryBlock> damaged;

    for (auto [headerLength, handedSize] : { std::pair<juce::uint32, juce::uint64> { 200000000u, 400000000u },
                                             { (juce::uint32) documentSize + 4000, documentSize + 8000 } })
    {
        auto component = saved;
        setSizeField (component, documentSize - handedSize);
        const auto littleEndian = juce::ByteOrder::swapIfBigEndian (headerLength);
        std::memcpy (static_cast<char*> (component.getData()) + 4, &littleEndian, 4);
        damaged.push_back (component);
    }

    expectEachLoadsWhole (damaged);

    for (const auto& component : damaged)
    {
        loadComponentState (*instance, previous);
        loadComponentState (*instance, component);
        EXPECT_TRUE (componentStateOf (*instance) == previous);
    }
}

TEST_F (DamagedStateHostCheck, EveryCutInTheLast64BytesLoadsWithoutACrash)
{
    std::vector<juce::MemoryBlock> damaged;

    for (size_t cut = 1; cut <= 64; ++cut)
        damaged.emplace_back (saved.getData(), saved.getSize() - cut);

    expectEachLoadsWhole (damaged);
}

TEST_F (DamagedStateHostCheck, RandomByteChangesInTheTrailerLoadWithoutACrash)
{
    juce::Random random (20261225);
    std::vector<juce::MemoryBlock> damaged;

    for (int i = 0; i < 200; ++i)
    {
        auto component = saved;
        auto* trailer = static_cast<juce::uint8*> (component.getData()) + component.getSize() - trailerSize;

        for (int changes = 1 + random.nextInt (3); --changes >= 0;)
            trailer[random.nextInt ((int) trailerSize)] = (juce::uint8) random.nextInt (256);

        damaged.push_back (component);
    }

    expectEachLoadsWhole (damaged);
}
