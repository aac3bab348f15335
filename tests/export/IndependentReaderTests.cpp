/*
 * Renders factory presets, writes each pattern with MidiFileExport and compares what a Python
 * script reads from the file with values worked out from the same PatternPreview. The script
 * returns one JSON object per file, which readWithMido parses. The first test turns both sides
 * into sorted text lines and compares notes and controllers of three presets exactly. The second
 * checks the shape of the loop for the whole factory library, in one reader run. Both skip when
 * pythonWithMido finds no suitable Python.
 */
#include "ExportTestSupport.h"

#include "export/MidiFileExport.h"

#include <gtest/gtest.h>

#include <algorithm>

// Rendered factory presets read back with mido rather than JUCE, so a fault
// shared by JUCE's writer and reader cannot hide.
namespace
{
using Lines = std::vector<std::string>;

// One summary per file, in the order given.
std::vector<juce::var> readWithMido (const juce::String& python, const juce::Array<juce::File>& files)
{
    // The script is looked up beside this source file by the path the compiler recorded, so the
    // source tree must still be there when the tests run.
    juce::StringArray command { python, juce::File (__FILE__).getSiblingFile ("read_midi.py").getFullPathName() };

    for (const auto& file : files)
        command.add (file.getFullPathName());

    const auto result = ExportTestSupport::runProcess (command);
    // EXPECT rather than ASSERT, because ASSERT can only be used in a function that returns void.
    EXPECT_EQ (result.exitCode, 0) << result.output;

    std::vector<juce::var> summaries;

    // runProcess mixes stderr into the output, so a Python warning may stand between the
    // summaries. Lines that don't start with a brace are skipped, which means the script must
    // print each summary on a single line.
    for (const auto& line : juce::StringArray::fromLines (result.output))
        if (line.startsWithChar ('{'))
            summaries.push_back (juce::JSON::parse (line));

    EXPECT_EQ (summaries.size(), (size_t) files.size()) << result.output;
    // Pads the list with void values after a failed read, so callers can still use front() or
    // index it by file.
    summaries.resize ((size_t) files.size());
    return summaries;
}

// The notes the file must hold, worked out from the preview directly:
// start and end in ticks, the part past the loop end wrapped to the start.
Lines expectedNotes (const PatternPreview& preview)
{
    Lines lines;
    // One step is 120 ticks, as a quarter note has 480: a loop of 16 steps ends at tick 1920.
    const auto loopEnd = preview.length * 120.0;

    const auto add = [&lines] (double on, double off, const PreviewNote& note)
    {
        // Compares after rounding, so a note too short to cover a tick is dropped: ticks 720 and
        // 720.24 both round to 720. Velocity stays at 1 or above because a note-on with velocity 0
        // means note-off in MIDI.
        if (juce::roundToInt (on) < juce::roundToInt (off))
            lines.push_back (std::to_string (juce::roundToInt (on)) + "-" + std::to_string (juce::roundToInt (off)) + " "
                             + std::to_string (note.pitch) + " " + std::to_string (juce::jlimit (1, 127, note.velocity)));
    };

    // Overlapping notes of one pitch are not shortened here as the writer shortens them, so a
    // preset compared this way must not produce any.
    for (const auto& note : preview.notes)
    {
        const auto end = (note.start + note.length) * 120.0;
        add (note.start * 120.0, std::min (end, loopEnd), note);

        // The limit applies before rounding: a remainder of 0.9 ticks is left out although it
        // would round to 1. A note at step 15.5 of length 1 in a 16-step loop gives 1860-1920 and
        // 0-60.
        if (end - loopEnd >= 1.0)
            add (0.0, end - loopEnd, note);
    }

    // This is text order, not time order. It only has to be the same on both sides of the
    // comparison.
    std::sort (lines.begin(), lines.end());
    return lines;
}

// Numbers and values are not limited and no event is dropped, so this fits controller events that
// already lie inside the loop and within 0 to 127.
Lines expectedControllers (const PatternPreview& preview)
{
    Lines lines;

    for (const auto& cc : preview.ccEvents)
        lines.push_back (std::to_string (juce::roundToInt (cc.time * 120.0)) + " " + std::to_string (cc.controller) + " "
                         + std::to_string (cc.value));

    std::sort (lines.begin(), lines.end());
    return lines;
}

// Brings the reader's rows into the text form of expectedNotes (start, end, pitch, velocity) or
// expectedControllers (tick, controller, value). Anything but an array gives an empty list.
Lines lines (const juce::var& rows, bool notes)
{
    Lines result;

    if (const auto* array = rows.getArray())
        for (const auto& row : *array)
            result.push_back (notes ? row[0].toString().toStdString() + "-" + row[1].toString().toStdString() + " "
                                          + row[2].toString().toStdString() + " " + row[3].toString().toStdString()
                                    : row[0].toString().toStdString() + " " + row[1].toString().toStdString() + " "
                                          + row[2].toString().toStdString());

    std::sort (result.begin(), result.end());
    return result;
}

// Channels count from 0 here. The channel follows the columns that lines() uses, so it is column 4
// for notes and 3 for controllers. No rows counts as true.
bool allOnFirstChannel (const juce::var& rows, int channelColumn)
{
    if (const auto* array = rows.getArray())
        for (const auto& row : *array)
            if ((int) row[channelColumn] != 0)
                return false;

    return true;
}
} // namespace

TEST (IndependentReader, RenderedFactoryPresetsReadBackNoteForNote)
{
    const auto python = ExportTestSupport::pythonWithMido();

    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with mido found (install python3-mido, or set PONDWALKER_PYTHON)";

    // Must outlive every processor made below, as renderFactoryPreset needs it in scope.
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ExportTestSupport::ScratchFolder scratch;

    struct Case
    {
        const char* preset;
        std::vector<int> notes;
        double tempo;
        int microseconds;
    };

    // Microseconds are 60,000,000 divided by the tempo: 96 gives 625000, and 140 gives 428571.43,
    // rounded down. The empty note list makes holdNotes fall back to the patch's root note.
    const Case cases[] = {
        { "Default", { 60, 64, 67 }, 120.0, 500000 },
        { "ARR - Assembly", { 57, 60, 64, 69 }, 96.0, 625000 },
        { "SCENE - Tide", {}, 140.0, 428571 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.preset);
        const auto preview = ExportTestSupport::renderFactoryPreset (c.preset, c.notes);
        ASSERT_GT (preview.length, 0) << "factory preset missing";
        ASSERT_FALSE (preview.notes.empty());

        // The name is the same for each preset, so every round also has to replace the file of the
        // round before.
        const auto file = scratch / "read-back.mid";
        ASSERT_TRUE (MidiFileExport::writePattern (&preview, c.tempo, file).wasWritten());

        const auto midi = readWithMido (python, { file }).front();
        const auto loopEnd = preview.length * 120;
        EXPECT_EQ ((int) midi["type"], 1);
        EXPECT_EQ ((int) midi["ticks_per_beat"], 480);
        ASSERT_EQ (midi["tracks"].size(), 2);

        const auto tempoTrack = midi["tracks"][0];
        // Comparing the whole list as text proves that there is exactly one tempo event and that
        // it sits at tick 0.
        EXPECT_EQ (juce::JSON::toString (tempoTrack["tempos"], true), "[[0, " + juce::String (c.microseconds) + "]]");
        EXPECT_EQ (tempoTrack["notes"].size(), 0);
        EXPECT_EQ ((int) tempoTrack["end"], loopEnd);
        EXPECT_EQ ((int) tempoTrack["other"], 0);

        const auto noteTrack = midi["tracks"][1];
        EXPECT_EQ (lines (noteTrack["notes"], true), expectedNotes (preview));
        EXPECT_EQ (lines (noteTrack["controls"], false), expectedControllers (preview));
        EXPECT_TRUE (allOnFirstChannel (noteTrack["notes"], 4));
        EXPECT_TRUE (allOnFirstChannel (noteTrack["controls"], 3));
        EXPECT_EQ ((int) noteTrack["unpaired"], 0);
        EXPECT_EQ ((int) noteTrack["other"], 0);
        EXPECT_EQ (noteTrack["tempos"].size(), 0);
        EXPECT_EQ ((int) noteTrack["end"], loopEnd);
    }
}

TEST (IndependentReader, EveryFactoryPresetGivesAWellFormedLoop)
{
    const auto python = ExportTestSupport::pythonWithMido();

    if (python.isEmpty())
        GTEST_SKIP() << "no python3 with mido found (install python3-mido, or set PONDWALKER_PYTHON)";

    const juce::ScopedJuceInitialiser_GUI juceInitialiser;
    ExportTestSupport::ScratchFolder scratch;
    PondwalkerAudioProcessor processor;
    PresetLibrary library (processor.getEditorContext().song, scratch / "no-user-presets.json");
    // Adding or removing a factory preset means changing this number.
    ASSERT_EQ (library.factoryCount(), 40);

    // Each preset with the arranger as stored and switched the other way,
    // from a five-note chord, so ties, markers and wrapped notes all occur.
    juce::Array<juce::File> files;
    // Runs parallel to files: entry i belongs to file i and, later, to summary i.
    std::vector<int> loopEnds;

    for (int i = 0; i < library.factoryCount(); ++i)
    {
        for (const auto flipArranger : { false, true })
        {
            // All rounds share one song, so the preset is loaded again for each variant; otherwise
            // the flip would start from what the last round left.
            ASSERT_TRUE (library.loadByIndex (i));

            if (flipArranger)
                processor.getEditorContext().song.setPlainValue (ParamIds::arpArrangerEnabled,
                                                                 processor.getEditorContext().song.boolValue (ParamIds::arpArrangerEnabled) ? 0.0f : 1.0f);

            PatternPreview preview;
            renderPreview (preview, makeRenderInput (processor.getEditorContext().song,
                                                     ExportTestSupport::holdNotes (processor.getEditorContext().song, { 48, 52, 55, 59, 62 }),
                                                     false, false));

            const auto file = scratch.folder.getChildFile ("preset" + juce::String (i) + (flipArranger ? "b" : "a") + ".mid");
            ASSERT_TRUE (MidiFileExport::writePattern (&preview, 120.0, file).wasWritten());
            files.add (file);
            loopEnds.push_back (preview.length * 120);
        }
    }

    // One Python process reads all 80 files, instead of one start per file.
    const auto summaries = readWithMido (python, files);

    for (size_t i = 0; i < summaries.size(); ++i)
    {
        SCOPED_TRACE (files[(int) i].getFileName());
        const auto& midi = summaries[i];
        ASSERT_EQ (midi["tracks"].size(), 2);
        const auto noteTrack = midi["tracks"][1];

        EXPECT_EQ ((int) midi["type"], 1);
        EXPECT_EQ ((int) midi["tracks"][0]["end"], loopEnds[i]);
        EXPECT_EQ ((int) noteTrack["end"], loopEnds[i]);
        EXPECT_EQ ((int) noteTrack["unpaired"], 0);
        EXPECT_EQ ((int) noteTrack["other"], 0);

        if (const auto* notes = noteTrack["notes"].getArray())
        {
            // A note may end on the loop end but not start there, and must last at least one tick.
            for (const auto& note : *notes)
                EXPECT_TRUE ((int) note[0] >= 0 && (int) note[0] < (int) note[1] && (int) note[1] <= loopEnds[i])
                    << juce::JSON::toString (note, true);
        }
    }
}
