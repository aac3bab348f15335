#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// What one run of the renderer was asked to do, read from its command line.
struct RenderOptions
{
    bool showHelp = false;
    bool showVersion = false;
    bool listPresets = false;

    // The patch: at most one of these; none means the factory "Default".
    juce::String preset; // name, id or list number
    juce::File presetFile;
    juce::File stateFile;
    juce::File userPresetFile; // empty: the plug-in's own user preset file

    std::vector<int> notes; // empty: the root note the patch plays by itself
    int velocity = 100;
    bool fixedRoot = false;
    std::optional<bool> arrangerEnabled;
    double tempoBpm = 120.0;

    juce::File output;
};

namespace RenderCommandLine
{
inline constexpr double minTempo = 20.0;
inline constexpr double maxTempo = 300.0;
inline constexpr int maxNotes = 32;

// Reads the arguments (without the program name). Relative paths are taken
// from workingDirectory. On a wrong command line returns nothing and sets
// error to a one-line explanation.
std::optional<RenderOptions> parse (const juce::StringArray& arguments, const juce::File& workingDirectory,
                                    juce::String& error);

juce::String helpText (const juce::File& defaultUserPresetFile);
} // namespace RenderCommandLine
