#include "PatchRenderer.h"

#include "HostSavedState.h"

#include "engine/HeldNotes.h"
#include "engine/PatternRenderer.h"
#include "engine/RenderInput.h"
#include "model/PluginState.h"
#include "presets/PresetDocument.h"
#include "presets/RegularFile.h"
#include "model/ParameterIds.h"
#include "text/ShallowJson.h"
#include "text/Utf8Text.h"

#include <iomanip>
#include <ostream>

namespace
{
constexpr const char* defaultPreset = "Default";

// The file may hold a whole preset list, which is then refused by name.
bool readText (const juce::File& file, juce::String& text)
{
    const auto bytes = RegularFile::read (file, PresetLibrary::maxUserFileBytes);

    if (! bytes)
        return false;

    text = Utf8Text::decodeFile (*bytes);
    return true;
}

bool isPresetObject (const juce::var& value)
{
    const auto* object = value.getDynamicObject();
    return object != nullptr && ! object->hasProperty ("presets")
        && (object->hasProperty ("params") || object->hasProperty ("scenes") || object->hasProperty ("markers"));
}
} // namespace

PatchRenderer::PatchRenderer (const juce::File& userPresetFile)
    : library (processor.getEditorContext().song, userPresetFile == juce::File() ? PresetLibrary::defaultUserPresetFile() : userPresetFile)
{
}

void PatchRenderer::printPresets (std::ostream& out) const
{
    const auto& entries = library.entries();

    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& entry = entries[i];
        out << std::setw (3) << (i + 1) << "  " << std::left << std::setw (6) << (entry.isFactory ? "System" : "User")
            << std::right << "  " << entry.id.toStdString() << "  " << entry.name.toStdString() << '\n';
    }
}

int PatchRenderer::findPreset (const std::vector<PresetEntry>& entries, const juce::String& text)
{
    const auto indexWhere = [&entries] (auto&& matches)
    {
        for (size_t i = 0; i < entries.size(); ++i)
            if (matches (entries[i]))
                return (int) i;

        return -1;
    };

    if (const auto byName = indexWhere ([&] (const PresetEntry& e) { return e.name == text; }); byName >= 0)
        return byName;

    if (const auto byId = indexWhere ([&] (const PresetEntry& e) { return e.id == text; }); byId >= 0)
        return byId;

    if (text.containsOnly ("0123456789") && text.length() <= 6)
        if (const auto number = text.getIntValue(); number >= 1 && number <= (int) entries.size())
            return number - 1;

    return indexWhere ([&] (const PresetEntry& e) { return e.name.equalsIgnoreCase (text); });
}

bool PatchRenderer::loadPatch (const RenderOptions& options, juce::String& error)
{
    if (options.presetFile != juce::File())
        return loadPresetFile (options.presetFile, error);

    if (options.stateFile != juce::File())
        return loadStateFile (options.stateFile, error);

    const auto wanted = options.preset.isEmpty() ? juce::String (defaultPreset) : options.preset;
    const auto index = findPreset (library.entries(), wanted);

    if (index < 0 || ! library.loadByIndex (index))
    {
        error = "unknown preset \"" + wanted + "\"; pondwalker-render --list shows the presets";
        return false;
    }

    patchName = library.entries()[(size_t) index].name;
    return true;
}

bool PatchRenderer::loadPresetFile (const juce::File& file, juce::String& error)
{
    juce::String text;

    if (! readText (file, text))
    {
        error = "cannot read the preset file " + file.getFullPathName();
        return false;
    }

    juce::var preset;

    if (const auto parsed = ShallowJson::parse (text, preset); parsed.failed())
    {
        error = file.getFullPathName() + " is not valid JSON: " + parsed.getErrorMessage();
        return false;
    }

    if (preset.isArray() || (preset.isObject() && preset.hasProperty ("presets")))
    {
        error = file.getFullPathName() + " holds a list of presets; pick one with --user-presets "
              + file.getFileName() + " --preset NAME";
        return false;
    }

    if (! isPresetObject (preset))
    {
        error = file.getFullPathName() + " holds no preset (a JSON object with \"params\" and \"scenes\")";
        return false;
    }

    PresetDocument::applyPreset (processor.getEditorContext().song, preset);
    const auto name = preset.getProperty ("name", {}).toString();
    patchName = name.isNotEmpty() ? name : file.getFileNameWithoutExtension();
    return true;
}

bool PatchRenderer::loadStateFile (const juce::File& file, juce::String& error)
{
    // A state is some kilobytes; a host's blob around it some more.
    constexpr size_t maxStateBytes = 16 * 1024 * 1024;

    if (const auto kind = RegularFile::kindOf (file); kind != RegularFile::Kind::regular)
    {
        error = "cannot read the state file " + file.getFullPathName()
                + (kind == RegularFile::Kind::missing ? ": it does not exist" : ": it is no regular file");
        return false;
    }

    auto data = RegularFile::read (file, maxStateBytes).value_or (juce::MemoryBlock());

    if (data.isEmpty())
    {
        error = "cannot read the state file " + file.getFullPathName() + ": empty, unreadable or larger than "
                + juce::String ((int) (maxStateBytes >> 20)) + " MB";
        return false;
    }

    // A host's project keeps the plug-in's state inside its own wrapper.
    juce::MemoryBlock part;

    switch (HostSavedState::pluginPart (data, part))
    {
        case HostSavedState::Found::notAHostState:
            break;

        case HostSavedState::Found::noPluginPart:
            error = file.getFullPathName() + " is a host's saved state without the plug-in's part";
            return false;

        case HostSavedState::Found::damagedPluginPart:
            error = file.getFullPathName() + " is a host's saved state whose plug-in part is damaged";
            return false;

        case HostSavedState::Found::pluginPart:
            data = std::move (part);
            break;
    }

    if (! PluginState::read (processor.getEditorContext().song, data.getData(), (int) data.getSize()))
    {
        error = file.getFullPathName() + " is not a saved Pondwalker state";
        return false;
    }

    patchName = file.getFileNameWithoutExtension();
    return true;
}

PatternPreview PatchRenderer::render (const RenderOptions& options)
{
    auto& song = processor.getEditorContext().song;

    if (options.arrangerEnabled)
        song.setPlainValue (ParamIds::arpArrangerEnabled, *options.arrangerEnabled ? 1.0f : 0.0f);

    const auto rootChoice = song.intValue (ParamIds::root);

    HeldNotesSnapshot held;

    if (options.notes.empty())
        held.notes.add (selfPlayNote (rootChoice));

    for (auto note : options.notes)
        held.notes.add (note);

    for (int i = 0; i < juce::jmin (held.notes.size(), (int) held.velocities.size()); ++i)
        held.velocities[(size_t) i] = (juce::uint8) options.velocity;

    auto input = makeRenderInput (song, held, false, false);

    // The roll view's fixed-root preview: the root alone, at the held notes' velocity.
    if (options.fixedRoot)
        input.useSingleNote (selfPlayNote (rootChoice));

    PatternPreview preview;
    renderPreview (preview, input);
    return preview;
}
