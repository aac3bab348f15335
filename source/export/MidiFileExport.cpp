/*
 * Exports in three layers: exportForDrag chooses the path and clears the old file, writePattern
 * builds the MIDI data and classifies the result, and writeReplacing does the disk work. The
 * outcome starts as failed and changes only once the file is in place.
 */
#include "export/MidiFileExport.h"

#include "export/PatternMidiFile.h"

namespace
{
constexpr int streamBufferSize = 16384;
constexpr int midiFileFormat = 1;

bool writeStream (const juce::MidiFile& midiFile, const juce::File& file)
{
    juce::FileOutputStream stream (file, streamBufferSize);

    if (! stream.openedOk())
        return false;

    if (! midiFile.writeTo (stream, midiFileFormat))
        return false;

    // The status is read after the flush, so a failure on the last buffered bytes counts too.
    stream.flush();
    return stream.getStatus().wasOk();
}
} // namespace

bool MidiFileExport::writeReplacing (const juce::MidiFile& midiFile, const juce::File& target)
{
    if (target.isDirectory() || ! target.getParentDirectory().isDirectory())
        return false;

    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    // The stream is closed when writeStream returns, which the move below needs on Windows.
    if (! writeStream (midiFile, temporary.getFile()))
        return false;

    return temporary.overwriteTargetFileWithTemporary();
}

MidiExportOutcome MidiFileExport::writePattern (const PatternPreview* preview, double tempoBpm, const juce::File& target)
{
    MidiExportOutcome outcome;
    outcome.file = target;

    if (! writeReplacing (PatternMidiFile::create (preview, tempoBpm), target))
        return outcome;

    const auto hasNotes = preview != nullptr && ! preview->notes.empty();
    outcome.result = hasNotes ? MidiExportOutcome::Result::exported : MidiExportOutcome::Result::exportedEmpty;
    return outcome;
}

MidiExportOutcome MidiFileExport::exportForDrag (const PatternPreview* preview, double tempoBpm, const juce::File& folder)
{
    const auto target = folder.getChildFile (exportFileName);

    // A folder of this name stays; writeReplacing then refuses it and the export reports a
    // failure.
    if (! target.isDirectory())
        target.deleteFile();

    return writePattern (preview, tempoBpm, target);
}
