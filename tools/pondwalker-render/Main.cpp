#include "PatchRenderer.h"
#include "RenderOptions.h"

#include "export/MidiFileExport.h"
#include "presets/RegularFile.h"
#include "text/Utf8Text.h"

#include <iostream>

// Renders a patch to a MIDI file without a host: for clips and batch work.
namespace
{
enum ExitCode : int { succeeded = 0, failed = 1, wrongCommandLine = 2 };

int fail (const juce::String& message, int code)
{
    std::cerr << "pondwalker-render: " << message.toStdString() << '\n';

    if (code == wrongCommandLine)
        std::cerr << "Try pondwalker-render --help\n";

    return code;
}

bool userPresetFileIsUsable (const juce::File& file, juce::String& error)
{
    if (file == juce::File())
        return true;

    const auto bytes = RegularFile::read (file, PresetLibrary::maxUserFileBytes);

    if (! bytes)
    {
        error = "cannot read the user preset file " + file.getFullPathName() + " (a regular file of at most "
                + juce::String ((int) (PresetLibrary::maxUserFileBytes >> 20)) + " MB)";
        return false;
    }

    bool wellFormed = true;
    PresetLibrary::parseDocument (Utf8Text::decodeFile (*bytes), false, wellFormed);

    if (! wellFormed)
        error = file.getFullPathName() + " is not a preset list ({\"presets\": [...]} or an array of presets)";

    return wellFormed;
}

juce::String describeLength (int steps)
{
    const auto bars = steps / 16;
    return juce::String (steps) + " steps"
         + (steps % 16 == 0 ? " (" + juce::String (bars) + (bars == 1 ? " bar)" : " bars)") : juce::String());
}

int run (const juce::StringArray& arguments)
{
    juce::String error;
    const auto options = RenderCommandLine::parse (arguments, juce::File::getCurrentWorkingDirectory(), error);

    if (! options)
        return fail (error, wrongCommandLine);

    if (options->showHelp)
    {
        std::cout << RenderCommandLine::helpText (PresetLibrary::defaultUserPresetFile()).toStdString();
        return succeeded;
    }

    if (options->showVersion)
    {
        std::cout << "pondwalker-render " << JucePlugin_VersionString << '\n';
        return succeeded;
    }

    if (! userPresetFileIsUsable (options->userPresetFile, error))
        return fail (error, failed);

    PatchRenderer renderer (options->userPresetFile);

    if (options->listPresets)
    {
        renderer.printPresets (std::cout);
        return succeeded;
    }

    if (options->output.isDirectory())
        return fail ("cannot write " + options->output.getFullPathName() + ": it is a folder", failed);

    if (! options->output.getParentDirectory().isDirectory())
        return fail ("cannot write " + options->output.getFullPathName() + ": the folder does not exist", failed);

    if (! renderer.loadPatch (*options, error))
        return fail (error, failed);

    const auto preview = renderer.render (*options);
    const auto outcome = MidiFileExport::writePattern (&preview, options->tempoBpm, options->output);

    if (! outcome.wasWritten())
        return fail ("cannot write " + options->output.getFullPathName(), failed);

    std::cout << "Wrote " << options->output.getFullPathName().toStdString() << ": \""
              << renderer.getPatchName().toStdString() << "\", " << describeLength (preview.length).toStdString()
              << ", " << preview.notes.size() << (preview.notes.size() == 1 ? " note" : " notes")
              << (preview.notes.empty() ? " (the pattern is silent)" : "") << ", "
              << juce::String (options->tempoBpm, 2).trimCharactersAtEnd ("0").trimCharactersAtEnd (".").toStdString()
              << " bpm\n";
    return succeeded;
}
} // namespace

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juceInitialiser;

    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::CharPointer_UTF8 (argv[i]));

    return run (arguments);
}
