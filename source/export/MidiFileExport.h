#pragma once

#include "engine/PatternPreview.h"
#include "export/MidiExportOutcome.h"

#include <juce_audio_basics/juce_audio_basics.h>

// Writing rendered loops to disk. Message thread (or a tool's main thread).
namespace MidiFileExport
{
inline constexpr const char* exportFileName = "Pondwalker.mid";

// Writes the file as format 1 in place of target. The bytes go to a hidden
// temporary file beside the target, which is moved over it only once it is
// complete, so a failed write never leaves a truncated file where a host
// could pick it up, and an earlier file at target stays as it was. Returns
// false when the folder cannot be written, the write fails or the move fails.
bool writeReplacing (const juce::MidiFile& midiFile, const juce::File& target);

// Writes the loop (nullptr: nothing published yet) in place of target.
MidiExportOutcome writePattern (const PatternPreview* preview, double tempoBpm, const juce::File& target);

// The drag export: the loop written as "Pondwalker.mid" in folder (the
// system's temporary folder unless a caller picks another). The same file
// is replaced on every export; the drop target copies it. The previous
// export is deleted first, so after a failure no file is left to drag.
MidiExportOutcome exportForDrag (const PatternPreview* preview, double tempoBpm,
                                 const juce::File& folder = juce::File::getSpecialLocation (juce::File::tempDirectory));
} // namespace MidiFileExport
