#include "ExportTestSupport.h"
#include "MidiReadBack.h"

#include "export/PatternMidiFile.h"
#include "model/PluginState.h"
#include "presets/PresetDocument.h"

#include <gtest/gtest.h>

#include <utility>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace
{
using ExportTestSupport::ScratchFolder;

ExportTestSupport::ProcessResult runTool (const juce::File& workingFolder, const juce::StringArray& arguments)
{
    const auto tool = ExportTestSupport::renderTool();
    EXPECT_TRUE (tool.existsAsFile()) << tool.getFullPathName() << " is missing: build the pondwalker-render target";

    // The tool resolves relative paths from its working directory.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    workingFolder.setAsCurrentWorkingDirectory();
    juce::StringArray command { tool.getFullPathName() };
    command.addArray (arguments);
    auto result = ExportTestSupport::runProcess (command);
    previous.setAsCurrentWorkingDirectory();
    return result;
}

// Patches to load: a preset object, a user preset list, a saved state and
// files that are none of these.
void writeFixtures (const ScratchFolder& scratch)
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    PondwalkerAudioProcessor processor;

    auto preset = PresetDocument::capturePreset (processor.getEditorContext().song);
    preset.getDynamicObject()->setProperty ("name", "Loose Tune");
    ASSERT_TRUE ((scratch / "preset.json").replaceWithText (juce::JSON::toString (preset)));

    auto userPreset = PresetDocument::capturePreset (processor.getEditorContext().song);
    userPreset.getDynamicObject()->setProperty ("id", "1234abcd");
    userPreset.getDynamicObject()->setProperty ("name", "My Loop");
    auto list = std::make_unique<juce::DynamicObject>();
    list->setProperty ("presets", juce::Array<juce::var> { userPreset });
    ASSERT_TRUE ((scratch / "users.json").replaceWithText (juce::JSON::toString (juce::var (list.release()))));

    juce::MemoryBlock state;
    PluginState::write (processor.getEditorContext().song, state);
    ASSERT_TRUE ((scratch / "session.state").replaceWithData (state.getData(), state.getSize()));

    // The same state as a JUCE host saves it: the VST3 wrapper's trailer
    // after it, the whole in base64 inside the host's own blob.
    juce::MemoryOutputStream component;
    component << state;
    component.writeInt64 (0);
    component.writeInt64 (0);
    component << "JUCEPrivateData";
    const auto writeHostState = [&scratch] (const char* name, const juce::String& componentText)
    {
        juce::XmlElement xml ("VST3PluginState");

        if (componentText.isNotEmpty())
            xml.createNewChildElement ("IComponent")->addTextElement (componentText);

        juce::MemoryBlock blob;
        juce::AudioProcessor::copyXmlToBinary (xml, blob);
        return (scratch / name).replaceWithData (blob.getData(), blob.getSize());
    };
    ASSERT_TRUE (writeHostState ("host.state", component.getMemoryBlock().toBase64Encoding()));
    ASSERT_TRUE (writeHostState ("host-without-plugin.state", {}));
    ASSERT_TRUE (writeHostState ("host-other-plugin.state", juce::MemoryBlock ("other", 5).toBase64Encoding()));

    // The plug-in part's decoded size, before the dot, damaged.
    const auto encoded = component.getMemoryBlock().toBase64Encoding();
    const auto encodedBytes = encoded.fromFirstOccurrenceOf (".", true, false);
    ASSERT_TRUE (writeHostState ("host-negative-size.state", "-1" + encodedBytes));
    ASSERT_TRUE (writeHostState ("host-wrapped-size.state", "4294967295" + encodedBytes));
    ASSERT_TRUE (writeHostState ("host-oversized.state", juce::String (encodedBytes.length()) + encodedBytes));

    ASSERT_TRUE ((scratch / "none.json").replaceWithText ("{ \"presets\": [] }"));
    ASSERT_TRUE ((scratch / "broken.json").replaceWithText ("{ \"params\": "));
    ASSERT_TRUE ((scratch / "other.json").replaceWithText ("{ \"colour\": \"green\" }"));
}
} // namespace

TEST (RenderTool, InvocationsGiveTheirExitCodesAndMessages)
{
    ScratchFolder scratch;
    writeFixtures (scratch);

    struct Case
    {
        juce::StringArray arguments;
        int exitCode;
        const char* message;
    };

    const Case cases[] = {
        { { "--preset", "Default", "--output", "out.mid" }, 0, "Wrote " },
        { { "--output=out.mid" }, 0, "out.mid: \"Default\", " },
        { { "--preset", "default", "-o", "out.mid" }, 0, "\"Default\"" },
        { { "--preset", "2", "-o", "out.mid" }, 0, "\"Empty\"" },
        { { "--preset", "e3583ce4", "-o", "out.mid" }, 0, "\"Empty\", 16 steps (1 bar), 0 notes (the pattern is silent)" },
        { { "--preset", "ARR - Heron", "--notes", "C4, Eb4,G#4", "--velocity", "90", "--tempo=96.5", "-o", "out.mid" }, 0, "96.5 bpm" },
        { { "--notes", "48 52 55", "--arranger", "off", "-o", "out.mid" }, 0, "Wrote " },
        { { "--fixed-root", "--arranger", "on", "-o", "out.mid" }, 0, "Wrote " },
        { { "--user-presets", "users.json", "--preset", "My Loop", "-o", "out.mid" }, 0, "\"My Loop\"" },
        { { "--preset-file", "preset.json", "-o", "out.mid" }, 0, "\"Loose Tune\"" },
        { { "--state", "session.state", "-o", "out.mid" }, 0, "\"session\"" },
        { { "--help" }, 0, "--output FILE" },
        { { "--list" }, 0, "  1  System  0ea384eb  Default\n  2  System  e3583ce4  Empty\n" },
        { { "--user-presets", "users.json", "--list" }, 0, "User    1234abcd  My Loop" },

        { {}, 2, "--output is missing" },
        { { "--frobnicate", "-o", "out.mid" }, 2, "unknown option --frobnicate" },
        { { "Default", "-o", "out.mid" }, 2, "unexpected argument \"Default\"" },
        { { "--preset", "-o", "out.mid" }, 2, "--preset needs a value" },
        { { "--tempo", "96", "--tempo", "97", "-o", "out.mid" }, 2, "--tempo is given more than once" },
        { { "--notes", "C4,H4", "-o", "out.mid" }, 2, "\"H4\" is not a note" },
        { { "--notes", "C4,,E4", "-o", "out.mid" }, 2, "--notes has an empty entry" },
        { { "--notes", "G#9", "-o", "out.mid" }, 2, "\"G#9\" is not a note" },
        { { "--notes", "128", "-o", "out.mid" }, 2, "\"128\" is not a note" },
        { { "--velocity", "0", "-o", "out.mid" }, 2, "--velocity must be a whole number from 1 to 127" },
        { { "--tempo", "fast", "-o", "out.mid" }, 2, "--tempo must be a number" },
        { { "--tempo", "1000", "-o", "out.mid" }, 2, "--tempo must be a number" },
        { { "--arranger", "maybe", "-o", "out.mid" }, 2, "--arranger must be on or off" },
        { { "--fixed-root", "--notes", "C4", "-o", "out.mid" }, 2, "cannot be combined with --notes" },
        { { "--preset", "Default", "--state", "session.state", "-o", "out.mid" }, 2, "give only one of" },

        { { "--preset", "Nope", "-o", "out.mid" }, 1, "unknown preset \"Nope\"; pondwalker-render --list shows the presets" },
        { { "--user-presets", "none.json", "--preset", "41", "-o", "out.mid" }, 1, "unknown preset \"41\"" },
        { { "--preset-file", "missing.json", "-o", "out.mid" }, 1, "cannot read the preset file" },
        { { "--preset-file", "broken.json", "-o", "out.mid" }, 1, "is not valid JSON" },
        { { "--preset-file", "users.json", "-o", "out.mid" }, 1, "holds a list of presets" },
        { { "--preset-file", "other.json", "-o", "out.mid" }, 1, "holds no preset" },
        { { "--state", "missing.state", "-o", "out.mid" }, 1, "cannot read the state file" },
        { { "--state", "other.json", "-o", "out.mid" }, 1, "is not a saved Pondwalker state" },
        { { "--state", "host-without-plugin.state", "-o", "out.mid" }, 1, "is a host's saved state without the plug-in's part" },
        { { "--state", "host-other-plugin.state", "-o", "out.mid" }, 1, "is not a saved Pondwalker state" },
        { { "--state", "host-negative-size.state", "-o", "out.mid" }, 1, "whose plug-in part is damaged" },
        { { "--state", "host-wrapped-size.state", "-o", "out.mid" }, 1, "whose plug-in part is damaged" },
        { { "--state", "host-oversized.state", "-o", "out.mid" }, 1, "whose plug-in part is damaged" },
        { { "--state", ".", "-o", "out.mid" }, 1, "cannot read the state file" },
        { { "--user-presets", "missing.json", "--list" }, 1, "cannot read the user preset file" },
        { { "--user-presets", "broken.json", "--list" }, 1, "is not a preset list" },
        { { "-o", "no-such-folder/out.mid" }, 1, "the folder does not exist" },
        { { "-o", "." }, 1, "it is a folder" },
    };

    const auto output = scratch / "out.mid";

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" "));
        output.deleteFile();
        const auto result = runTool (scratch.folder, c.arguments);

        ASSERT_TRUE (result.started);
        EXPECT_EQ (result.exitCode, c.exitCode) << result.output;
        EXPECT_TRUE (result.output.contains (c.message)) << result.output;

        // Only a run that says it wrote the file leaves one.
        EXPECT_EQ (output.existsAsFile(), result.output.contains ("Wrote ")) << result.output;

        EXPECT_EQ (result.output.contains ("Try pondwalker-render --help"), c.exitCode == 2);
    }
}

// A host's project keeps the plug-in's state inside its own blob, which once
// read as a state of nothing and rendered a silent file.
TEST (RenderTool, AHostsSavedStatePlaysAsThePluginsOwn)
{
    ScratchFolder scratch;
    writeFixtures (scratch);

    const auto own = runTool (scratch.folder, { "--state", "session.state", "-o", "own.mid" });
    const auto host = runTool (scratch.folder, { "--state", "host.state", "-o", "host.mid" });
    ASSERT_EQ (own.exitCode, 0) << own.output;
    ASSERT_EQ (host.exitCode, 0) << host.output;
    EXPECT_FALSE (host.output.contains ("silent")) << host.output;

    juce::MemoryBlock ownBytes, hostBytes;
    ASSERT_TRUE ((scratch / "own.mid").loadFileAsData (ownBytes));
    ASSERT_TRUE ((scratch / "host.mid").loadFileAsData (hostBytes));
    EXPECT_EQ (hostBytes, ownBytes);
}

TEST (RenderTool, FailedRunLeavesAnEarlierFileAlone)
{
    ScratchFolder scratch;
    const auto output = scratch / "keep.mid";
    ASSERT_TRUE (output.replaceWithText ("earlier clip"));

    EXPECT_EQ (runTool (scratch.folder, { "--preset", "Nope", "-o", "keep.mid" }).exitCode, 1);
    EXPECT_EQ (output.loadFileAsString(), "earlier clip");

    EXPECT_EQ (runTool (scratch.folder, { "-o", "keep.mid" }).exitCode, 0);
    EXPECT_EQ (scratch.allFiles(), juce::Array<juce::File> { output });
}

// The tool is the plug-in's engine on a command line: its file must be the
// one the export writes for the same render in this process.
TEST (RenderTool, WritesTheSameFileAsTheExportOfTheSameRender)
{
    ScratchFolder scratch;
    const auto result = runTool (scratch.folder, { "--preset", "ARR - Mountain", "--notes", "D3,F3,A3,C4", "--tempo", "110",
                                                   "-o", "tool.mid" });
    ASSERT_EQ (result.exitCode, 0) << result.output;

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    const auto preview = ExportTestSupport::renderFactoryPreset ("ARR - Mountain", { 50, 53, 57, 60 });
    ASSERT_FALSE (preview.notes.empty());

    juce::MemoryBlock written;
    ASSERT_TRUE ((scratch / "tool.mid").loadFileAsData (written));
    EXPECT_EQ (written, MidiReadBack::toBytes (PatternMidiFile::create (&preview, 110.0)));
}

TEST (RenderTool, RendersEveryFactoryPreset)
{
    ScratchFolder scratch;
    const auto factoryList = runTool (scratch.folder, { "--list" });
    juce::StringArray factoryLines;
    factoryLines.addLines (factoryList.output);
    factoryLines.removeEmptyStrings();

    int factoryCount = 0;

    for (const auto& line : factoryLines)
        if (line.contains ("  System  "))
            ++factoryCount;

    EXPECT_EQ (factoryCount, 40);

    for (int number = 1; number <= factoryCount; ++number)
    {
        const auto name = "preset" + juce::String (number) + ".mid";
        const auto result = runTool (scratch.folder, { "--preset", juce::String (number), "-o", name });
        ASSERT_EQ (result.exitCode, 0) << result.output;

        juce::MemoryBlock bytes;
        ASSERT_TRUE (scratch.folder.getChildFile (name).loadFileAsData (bytes));
        const auto file = MidiReadBack::parse (bytes);
        ASSERT_EQ (file.getNumTracks(), 2) << name;
        EXPECT_EQ (MidiReadBack::events (file, 1).back(), MidiReadBack::events (file, 0).back()) << name;
    }
}

#if ! JUCE_WINDOWS
// A FIFO or a device where a file should be is refused without reading it:
// a FIFO would block the tool until someone wrote to it, /dev/zero never ends.
TEST (RenderTool, FilesThatAreNoRegularFilesAreRefusedUnread)
{
    ScratchFolder scratch;
    const auto fifo = scratch / "fifo";
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    const std::pair<juce::StringArray, const char*> cases[] = {
        { { "--state", "/dev/zero", "-o", "out.mid" }, "cannot read the state file /dev/zero: it is no regular file" },
        { { "--state", "fifo", "-o", "out.mid" }, "cannot read the state file" },
        { { "--preset-file", "/dev/zero", "-o", "out.mid" }, "cannot read the preset file" },
        { { "--preset-file", "fifo", "-o", "out.mid" }, "cannot read the preset file" },
        { { "--user-presets", "fifo", "--list" }, "cannot read the user preset file" },
        { { "--user-presets", "/dev/zero", "--list" }, "cannot read the user preset file" },
    };

    for (const auto& [arguments, message] : cases)
    {
        SCOPED_TRACE (arguments.joinIntoString (" "));
        const auto result = runTool (scratch.folder, arguments);
        ASSERT_TRUE (result.started);
        EXPECT_EQ (result.exitCode, 1) << result.output;
        EXPECT_TRUE (result.output.contains (message)) << result.output;
    }
}
#endif
