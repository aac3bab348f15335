#pragma once

#include "RenderOptions.h"

#include "engine/PatternPreview.h"
#include "presets/PresetLibrary.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <iosfwd>

// One plug-in instance driven from the command line: loads a patch, holds
// notes and renders one loop with the plug-in's own renderer. Needs the JUCE
// message manager (the processor has a timer); it is never run, so the
// processor's own refreshes stay out of the way.
class PatchRenderer final
{
public:
    explicit PatchRenderer (const juce::File& userPresetFile);

    // The preset menu's list: number, group, id and name per line.
    void printPresets (std::ostream& out) const;

    // Loads the patch the options name. On failure returns false with error
    // set; the patch is then unspecified.
    bool loadPatch (const RenderOptions& options, juce::String& error);

    // What the loaded patch is called in messages.
    const juce::String& getPatchName() const noexcept { return patchName; }

    // Renders one loop with the options' notes, arranger switch and preview kind.
    PatternPreview render (const RenderOptions& options);

    // The entry a --preset text names: exact name, id, list number (from 1),
    // then name ignoring case. -1 when none.
    static int findPreset (const std::vector<PresetEntry>& entries, const juce::String& text);

private:
    bool loadPresetFile (const juce::File& file, juce::String& error);
    bool loadStateFile (const juce::File& file, juce::String& error);

    PondwalkerAudioProcessor processor;
    PresetLibrary library;
    juce::String patchName;

    JUCE_DECLARE_NON_COPYABLE (PatchRenderer)
};
