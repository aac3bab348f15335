#include "RenderOptions.h"

#include "NoteNames.h"

#include <cmath>
#include <map>

namespace
{
const juce::StringArray flagOptions { "--help", "--version", "--list", "--fixed-root" };
const juce::StringArray valueOptions { "--preset", "--preset-file", "--state", "--user-presets", "--notes",
                                       "--velocity", "--tempo", "--arranger", "--output" };

juce::String canonicalName (const juce::String& option)
{
    if (option == "-h")
        return "--help";

    if (option == "-o")
        return "--output";

    return option;
}

// "--tempo" in "--preset --tempo 96" is a forgotten value, not a preset name.
bool isOption (const juce::String& argument)
{
    const auto name = canonicalName (argument.upToFirstOccurrenceOf ("=", false, false));
    return flagOptions.contains (name) || valueOptions.contains (name);
}

std::optional<bool> parseSwitch (const juce::String& text)
{
    const auto lower = text.trim().toLowerCase();

    if (lower == "on" || lower == "true" || lower == "yes" || lower == "1")
        return true;

    if (lower == "off" || lower == "false" || lower == "no" || lower == "0")
        return false;

    return std::nullopt;
}

std::optional<double> parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty() || ! trimmed.containsOnly ("0123456789.") || trimmed.indexOfChar ('.') != trimmed.lastIndexOfChar ('.')
        || trimmed == ".")
        return std::nullopt;

    return trimmed.getDoubleValue();
}

// Option name to value ("" for flags).
using OptionValues = std::map<juce::String, juce::String>;

bool collectOptions (const juce::StringArray& arguments, OptionValues& values, juce::String& error)
{
    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];
        auto name = argument;
        juce::String value;
        auto hasInlineValue = false;

        if (argument.startsWith ("--") && argument.containsChar ('='))
        {
            name = argument.upToFirstOccurrenceOf ("=", false, false);
            value = argument.fromFirstOccurrenceOf ("=", false, false);
            hasInlineValue = true;
        }

        name = canonicalName (name);

        if (values.count (name) != 0)
        {
            error = name + " is given more than once";
            return false;
        }

        if (flagOptions.contains (name))
        {
            if (hasInlineValue)
            {
                error = name + " takes no value";
                return false;
            }

            values[name] = {};
            continue;
        }

        if (! valueOptions.contains (name))
        {
            error = argument.startsWithChar ('-') ? "unknown option " + argument
                                                  : "unexpected argument \"" + argument + "\"";
            return false;
        }

        if (! hasInlineValue)
        {
            if (i + 1 >= arguments.size() || isOption (arguments[i + 1]))
            {
                error = name + " needs a value";
                return false;
            }

            value = arguments[++i];
        }

        if (value.trim().isEmpty())
        {
            error = name + " needs a value";
            return false;
        }

        values[name] = value;
    }

    return true;
}
} // namespace

std::optional<RenderOptions> RenderCommandLine::parse (const juce::StringArray& arguments,
                                                       const juce::File& workingDirectory, juce::String& error)
{
    OptionValues values;

    if (! collectOptions (arguments, values, error))
        return std::nullopt;

    const auto has = [&values] (const char* name) { return values.count (name) != 0; };
    const auto file = [&] (const char* name) { return workingDirectory.getChildFile (values[name]); };

    RenderOptions options;
    options.showHelp = has ("--help");
    options.showVersion = has ("--version");
    options.listPresets = has ("--list");

    if (options.showHelp || options.showVersion)
        return options;

    if (has ("--user-presets"))
        options.userPresetFile = file ("--user-presets");

    if (options.listPresets)
        return options;

    const auto sourceCount = (has ("--preset") ? 1 : 0) + (has ("--preset-file") ? 1 : 0) + (has ("--state") ? 1 : 0);

    if (sourceCount > 1)
    {
        error = "give only one of --preset, --preset-file and --state";
        return std::nullopt;
    }

    options.preset = values["--preset"].trim();

    if (has ("--preset-file"))
        options.presetFile = file ("--preset-file");

    if (has ("--state"))
        options.stateFile = file ("--state");

    if (has ("--notes"))
    {
        juce::String badToken;
        options.notes = NoteNames::parseList (values["--notes"], badToken);

        if (options.notes.empty())
        {
            error = badToken.isEmpty() ? "--notes has an empty entry in \"" + values["--notes"] + "\""
                                       : "--notes: \"" + badToken + "\" is not a note (use names such as C4, Eb4, F#3, or numbers 0-127)";
            return std::nullopt;
        }

        if ((int) options.notes.size() > maxNotes)
        {
            error = "--notes holds " + juce::String ((int) options.notes.size()) + " notes; at most "
                  + juce::String (maxNotes) + " can be held";
            return std::nullopt;
        }
    }

    if (has ("--velocity"))
    {
        const auto velocity = parseNumber (values["--velocity"]);

        if (! velocity || *velocity != std::floor (*velocity) || *velocity < 1.0 || *velocity > 127.0)
        {
            error = "--velocity must be a whole number from 1 to 127, not \"" + values["--velocity"] + "\"";
            return std::nullopt;
        }

        options.velocity = (int) *velocity;
    }

    if (has ("--tempo"))
    {
        const auto tempo = parseNumber (values["--tempo"]);

        if (! tempo || *tempo < minTempo || *tempo > maxTempo)
        {
            error = "--tempo must be a number of beats per minute from " + juce::String (minTempo, 0) + " to "
                  + juce::String (maxTempo, 0) + ", not \"" + values["--tempo"] + "\"";
            return std::nullopt;
        }

        options.tempoBpm = *tempo;
    }

    if (has ("--arranger"))
    {
        options.arrangerEnabled = parseSwitch (values["--arranger"]);

        if (! options.arrangerEnabled)
        {
            error = "--arranger must be on or off, not \"" + values["--arranger"] + "\"";
            return std::nullopt;
        }
    }

    options.fixedRoot = has ("--fixed-root");

    if (options.fixedRoot && has ("--notes"))
    {
        error = "--fixed-root plays the root alone, so it cannot be combined with --notes";
        return std::nullopt;
    }

    if (! has ("--output"))
    {
        error = "--output is missing: name the MIDI file to write";
        return std::nullopt;
    }

    options.output = file ("--output");
    return options;
}

juce::String RenderCommandLine::helpText (const juce::File& defaultUserPresetFile)
{
    return juce::String (
R"(Usage: pondwalker-render [options] --output FILE.mid
       pondwalker-render --list [--user-presets FILE]

Renders one loop of a Pondwalker patch, note for note as the plug-in plays
it, and writes it as a Standard MIDI File (format 1, 480 ticks per quarter
note, notes and controllers on MIDI channel 1, one loop long).

Patch (give at most one; without any the factory preset "Default" is used):
  --preset NAME|ID|NUMBER  a factory or user preset: its name as the preset
                           menu shows it, its id (8 hexadecimal digits), or
                           its number in --list
  --preset-file FILE       a single preset saved as a JSON object
  --state FILE             a saved plug-in state, as a host keeps it in its
                           project: the plug-in's own, or a JUCE host's
                           saved VST3 state around it
  --user-presets FILE      look user presets up in FILE instead of
                           )") + defaultUserPresetFile.getFullPathName() + R"(

Playing:
  --notes LIST             the notes held down, separated by commas: names
                           such as C4,Eb4,G#4 (middle C = C4 = 60) or MIDI
                           numbers 0-127, at most 32 different notes.
                           Default: the root note the patch plays by itself
  --velocity N             velocity of the held notes, 1-127 (default 100;
                           patches in Fixed velocity mode always play 100)
  --fixed-root             render the fixed-root pattern, as the roll view
                           shows it with Follow pitch off: the root alone
                           from middle C (not with --notes; without notes
                           this is also what plays by default)
  --arranger on|off        switch the arranger on or off (default: as the
                           patch has it)
  --tempo BPM              tempo written to the file, 20-300 (default 120)

Output:
  --output FILE, -o FILE   the MIDI file to write. An existing file is
                           replaced only once the new one is complete
  --list                   print the presets, numbered as the preset menu
                           numbers them, and exit
  --help, -h               print this help and exit
  --version                print the version and exit

Options take their value as the next argument or after "=" (--tempo=96).

Exit status: 0 when the file was written (or the list or help printed),
1 when the patch cannot be loaded or the file cannot be written, 2 when the
command line is wrong. Errors go to standard error; no file is written then.
)";
}
