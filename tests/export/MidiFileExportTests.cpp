/*
 * Exports small patterns into a scratch folder and checks what the caller is told and what is left
 * on disk. The outcome must carry the right message, key and written flag, a new export must
 * replace the old file, and a failed one must leave nothing behind. File contents are read back
 * through MidiReadBack as lists of events.
 */
#include "ExportTestSupport.h"
#include "MidiReadBack.h"

#include "export/MidiFileExport.h"

#include <gtest/gtest.h>

namespace
{
using ExportTestSupport::ScratchFolder;

// The note runs from tick 480 (4 * 120) to 600 in a loop of 1920 ticks. Its velocity is left at
// the default, which reads back as 100.
PatternPreview oneNoteLoop()
{
    PatternPreview preview;
    preview.length = 16;
    PreviewNote note;
    note.start = 4.0;
    note.length = 1.0;
    note.pitch = 64;
    preview.notes.push_back (note);
    return preview;
}

juce::MidiFile readFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return MidiReadBack::parse (bytes);
}
} // namespace

TEST (MidiFileExport, OutcomesCarryTheInfoBarMessages)
{
    ScratchFolder scratch;
    const auto loop = oneNoteLoop();
    const PatternPreview silent;
    // A plain file where the export expects a folder makes the write fail.
    const auto blocked = scratch.folder.getChildFile ("plain-file");
    ASSERT_TRUE (blocked.replaceWithText ("not a folder"));

    struct Case
    {
        const char* name;
        MidiExportOutcome outcome;
        const char* message;
        const char* key;
    };

    // The exports run while this array is built, so the first three write to the same target in
    // turn.
    const Case cases[] = {
        { "notes", MidiFileExport::exportForDrag (&loop, 120.0, scratch.folder), "Exported MIDI", "action.midi_export_ok" },
        { "no preview", MidiFileExport::exportForDrag (nullptr, 120.0, scratch.folder), "Exported MIDI (empty)", "action.midi_export_empty" },
        { "no notes", MidiFileExport::exportForDrag (&silent, 120.0, scratch.folder), "Exported MIDI (empty)", "action.midi_export_empty" },
        { "unwritable", MidiFileExport::exportForDrag (&loop, 120.0, blocked), "MIDI export: write failed", "action.midi_export_failed" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (c.outcome.getMessage(), c.message) << c.name;
        EXPECT_EQ (c.outcome.getInfoKey(), c.key) << c.name;
        // An empty export still counts as written; only the failure key goes with no file.
        EXPECT_EQ (c.outcome.wasWritten(), juce::String (c.key) != "action.midi_export_failed") << c.name;
    }

    EXPECT_EQ (cases[0].outcome.file, scratch.folder.getChildFile ("Pondwalker.mid"));
}

TEST (MidiFileExport, EachExportReplacesTheSameFileAndLeavesNothingElse)
{
    ScratchFolder scratch;
    const auto loop = oneNoteLoop();
    const auto target = scratch.folder.getChildFile ("Pondwalker.mid");

    ASSERT_TRUE (MidiFileExport::exportForDrag (&loop, 120.0, scratch.folder).wasWritten());
    EXPECT_EQ (MidiReadBack::events (readFile (target), 1), (std::vector<std::string> { "480 on 64 100", "600 off 64", "1920 end" }));

    // The second export differs in notes and tempo, so anything left of the first would show. No
    // preview gives a silent loop of 1920 ticks, and 60,000,000 / 90 rounds to 666667.
    ASSERT_TRUE (MidiFileExport::exportForDrag (nullptr, 90.0, scratch.folder).wasWritten());
    const auto file = readFile (target);
    EXPECT_EQ (MidiReadBack::events (file, 0).front(), "0 tempo 666667");
    EXPECT_EQ (MidiReadBack::events (file, 1), (std::vector<std::string> { "1920 end" }));

    // The listing includes hidden files, so a leftover temporary file would fail this too.
    EXPECT_EQ (scratch.allFiles(), juce::Array<juce::File> { target });
}

TEST (MidiFileExport, FailedWriteLeavesNoFileBehind)
{
    ScratchFolder scratch;
    const auto loop = oneNoteLoop();

    // A target that is a folder cannot be replaced; a folder below a plain
    // file cannot be created.
    const auto folderInTheWay = scratch.folder.getChildFile ("Pondwalker.mid");
    ASSERT_TRUE (folderInTheWay.createDirectory());
    EXPECT_FALSE (MidiFileExport::exportForDrag (&loop, 120.0, scratch.folder).wasWritten());
    // The failed export must not have removed the folder that stood in its way.
    EXPECT_TRUE (folderInTheWay.isDirectory());
    // Cleared so that the listing at the end shows just the plain file and any leftovers of the
    // two failed writes.
    ASSERT_TRUE (folderInTheWay.deleteRecursively());

    const auto plainFile = scratch.folder.getChildFile ("plain");
    ASSERT_TRUE (plainFile.replaceWithText ("x"));
    EXPECT_FALSE (MidiFileExport::writePattern (&loop, 120.0, plainFile.getChildFile ("out.mid")).wasWritten());

    EXPECT_EQ (scratch.allFiles(), juce::Array<juce::File> { plainFile });
}
