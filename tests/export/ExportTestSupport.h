#pragma once

#include "engine/HeldNotes.h"
#include "engine/PatternRenderer.h"
#include "engine/RenderInput.h"
#include "presets/PresetLibrary.h"
#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace ExportTestSupport
{
// A fresh folder per test, removed afterwards, so tests never share files.
struct ScratchFolder
{
    ScratchFolder() { folder.createDirectory(); }
    ~ScratchFolder() { folder.deleteRecursively(); }

    // Hidden files included: that is where a half-written file would hide.
    juce::Array<juce::File> allFiles() const
    {
        return folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no);
    }

    juce::File operator/ (const char* name) const { return folder.getChildFile (name); }

    // A unique name, as tests run in parallel processes.
    juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                            .getChildFile ("pondwalker-export-test-" + juce::Uuid().toString());
};

struct ProcessResult
{
    bool started = false;
    int exitCode = -1;
    juce::String output; // stdout and stderr together
};

inline ProcessResult runProcess (const juce::StringArray& command)
{
    ProcessResult result;
    juce::ChildProcess process;

    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return result;

    result.started = true;
    auto output = process.readAllProcessOutput();

    if (process.waitForProcessToFinish (60000))
        result.exitCode = (int) process.getExitCode();

    // Under Wine the last output can reach the pipe only after the program
    // is seen to have ended; Windows programs end their lines with CR LF.
    output += process.readAllProcessOutput();
    result.output = output.replace ("\r\n", "\n");

    return result;
}

// The renderer tool: $PONDWALKER_RENDER, else the file the build wrote. The
// build names it with the build machine's path; under Wine a path from the
// root resolves on the current drive.
inline juce::File renderTool()
{
    const auto fromEnvironment = juce::SystemStats::getEnvironmentVariable ("PONDWALKER_RENDER", {});

    if (fromEnvironment.isNotEmpty())
        return juce::File (fromEnvironment);

    return juce::File::getCurrentWorkingDirectory().getChildFile (PONDWALKER_RENDER_TOOL);
}

// A Python 3 that can import mido ($PONDWALKER_PYTHON, python3 on the path,
// or the system's), or an empty string. Always empty on Windows: the Windows
// build is tested under Wine, which would start the build machine's Linux
// Python, and the readers check the format, not the platform.
inline juce::String pythonWithMido()
{
   #if JUCE_WINDOWS
    return {};
   #else
    juce::StringArray candidates { juce::SystemStats::getEnvironmentVariable ("PONDWALKER_PYTHON", {}), "python3",
                                   "/usr/bin/python3" };
    candidates.removeEmptyStrings();

    for (const auto& python : candidates)
    {
        const auto probe = runProcess ({ python, "-c", "import mido" });

        if (probe.started && probe.exitCode == 0)
            return python;
    }

    return {};
   #endif
}

// The notes as the renderer tool holds them: the given ones, or the root
// note the patch plays by itself, all at one velocity.
inline HeldNotesSnapshot holdNotes (const SongModel& song, const std::vector<int>& notes, int velocity = 100)
{
    HeldNotesSnapshot held;

    if (notes.empty())
        held.notes.add (selfPlayNote (song.intValue (ParamIds::root)));

    for (auto note : notes)
        held.notes.add (note);

    for (int i = 0; i < held.notes.size(); ++i)
        held.velocities[(size_t) i] = (juce::uint8) velocity;

    return held;
}

// One loop of a factory preset rendered in this process, with the plug-in's
// renderer. Needs a JUCE initialiser in scope. Empty (length 0) when the
// preset is not there.
inline PatternPreview renderFactoryPreset (const juce::String& name, const std::vector<int>& notes)
{
    PondwalkerAudioProcessor processor;
    PresetLibrary library (processor.getEditorContext().song, juce::File::getSpecialLocation (juce::File::tempDirectory)
                                                                  .getChildFile ("no-user-presets-" + juce::Uuid().toString() + ".json"));
    PatternPreview preview;
    preview.length = 0;

    for (int i = 0; i < library.factoryCount(); ++i)
    {
        if (library.entries()[(size_t) i].name == name && library.loadByIndex (i))
        {
            renderPreview (preview, makeRenderInput (processor.getEditorContext().song, holdNotes (processor.getEditorContext().song, notes), false, false));
            break;
        }
    }

    return preview;
}
} // namespace ExportTestSupport
