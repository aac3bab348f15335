// Prints what every factory preset plays from a held C major triad, bar by
// bar, so the curated document can be reviewed by ear-in-the-mind:
//   compose-presets [name filter]
#include "engine/PatternRenderer.h"
#include "engine/RenderInput.h"
#include "engine/Scales.h"
#include "presets/PresetLibrary.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <iostream>
#include <map>

namespace
{
juce::String noteText (int pitch)
{
    return noteName (pitch) + juce::String (pitch / 12 - 1);
}

void printPattern (const juce::String& name, const PatternPreview& preview)
{
    std::cout << "== " << name << "  (" << preview.length << " steps, " << preview.notes.size() << " notes)\n";

    std::map<int, juce::StringArray> byStep;

    for (const auto& note : preview.notes)
        byStep[note.step].add (noteText (note.pitch) + (note.velocity != 100 ? "@" + juce::String (note.velocity) : ""));

    for (int bar = 0; bar * 16 < preview.length; ++bar)
    {
        juce::String line = "  bar " + juce::String (bar + 1).paddedLeft (' ', 2) + ":";

        for (int step = bar * 16; step < juce::jmin (preview.length, bar * 16 + 16); ++step)
        {
            const auto it = byStep.find (step);
            line << " " << (it == byStep.end() ? juce::String (".") : it->second.joinIntoString ("+"));
        }

        std::cout << line << "\n";
    }
}
} // namespace

int main (int argc, char* argv[])
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    const juce::String filter = argc > 1 ? juce::String (argv[1]) : juce::String();

    const auto scratch = juce::File::createTempFile (".json");
    PondwalkerAudioProcessor processor;
    PresetLibrary library (processor.getEditorContext().song, scratch);

    HeldNotesSnapshot held;
    held.notes = PitchList { 60, 64, 67 };
    held.velocities.fill (0);
    held.velocities[0] = held.velocities[1] = held.velocities[2] = 100;

    for (int index = 0; index < library.factoryCount(); ++index)
    {
        const auto& name = library.entries()[(size_t) index].name;

        if (filter.isNotEmpty() && ! name.containsIgnoreCase (filter))
            continue;

        library.loadByIndex (index);
        PatternPreview preview;
        renderPreview (preview, makeRenderInput (processor.getEditorContext().song, held, false, false));
        printPattern (name, preview);
    }

    scratch.deleteFile();
    return 0;
}
