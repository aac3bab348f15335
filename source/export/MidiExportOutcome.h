#pragma once

#include <juce_core/juce_core.h>

// What one MIDI export did, with the info-bar message and key the editor
// posts for it. The file is only worth dragging when it was written.
struct MidiExportOutcome
{
    enum class Result { exported, exportedEmpty, writeFailed };

    Result result = Result::writeFailed;
    juce::File file;

    bool wasWritten() const noexcept { return result != Result::writeFailed; }

    juce::String getMessage() const
    {
        switch (result)
        {
            case Result::exported:      return "Exported MIDI";
            case Result::exportedEmpty: return "Exported MIDI (empty)";
            case Result::writeFailed:   break;
        }

        return "MIDI export: write failed";
    }

    juce::String getInfoKey() const
    {
        switch (result)
        {
            case Result::exported:      return "action.midi_export_ok";
            case Result::exportedEmpty: return "action.midi_export_empty";
            case Result::writeFailed:   break;
        }

        return "action.midi_export_failed";
    }
};
