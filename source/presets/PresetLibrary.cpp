#include "presets/PresetLibrary.h"

#include "presets/PresetDocument.h"
#include "text/ShallowJson.h"
#include "text/Utf8Text.h"

#include "PondwalkerBinaryData.h"

#include <algorithm>

PresetLibrary::PresetLibrary (SongModel& songToUse, juce::File userPresetFile)
    : song (songToUse), userFile (std::move (userPresetFile))
{
    reload();
}

juce::File PresetLibrary::defaultUserPresetFile()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile ("Brindlewick")
        .getChildFile ("Pondwalker")
        .getChildFile ("UserPresets.json");
}

juce::String PresetLibrary::makeId()
{
    return juce::String::formatted ("%08x", (unsigned int) juce::Random::getSystemRandom().nextInt());
}

std::vector<PresetEntry> PresetLibrary::parseDocument (const juce::String& text, bool isFactory, bool& wellFormed)
{
    wellFormed = true;
    std::vector<PresetEntry> result;

    if (text.isEmpty())
        return result;

    juce::var document;
    ShallowJson::parse (text, document);
    const auto list = document.getDynamicObject() != nullptr ? document.getProperty ("presets", {}) : document;
    auto* elements = list.getArray();

    if (elements == nullptr)
    {
        wellFormed = false;
        return result;
    }

    for (const auto& element : *elements)
    {
        if (element.getDynamicObject() == nullptr)
            continue;

        PresetEntry entry;
        entry.isFactory = isFactory;
        entry.id = element.getProperty ("id", {}).toString();
        entry.name = element.getProperty ("name", {}).toString();
        entry.description = element.getProperty ("description", {}).toString();
        entry.data = element;

        if (entry.name.isEmpty())
            continue;

        if (entry.id.isEmpty())
            entry.id = makeId();

        result.push_back (std::move (entry));
    }

    return result;
}

void PresetLibrary::reload()
{
    factory.clear();
    user.clear();
    loadFactoryPresets();
    loadUserPresets();
    rebuildCombined();
}

void PresetLibrary::loadFactoryPresets()
{
    bool wellFormed = true;
    factory = parseDocument (juce::String::fromUTF8 (PondwalkerBinaryData::FactoryPresets_json,
                                                     PondwalkerBinaryData::FactoryPresets_jsonSize),
                             true, wellFormed);
}

void PresetLibrary::loadUserPresets()
{
    if (! userFile.existsAsFile())
        return;

    bool wellFormed = true;
    user = parseDocument (Utf8Text::loadFile (userFile), false, wellFormed);
}

void PresetLibrary::rebuildCombined()
{
    combined.clear();
    combined.reserve (factory.size() + user.size());
    combined.insert (combined.end(), factory.begin(), factory.end());
    combined.insert (combined.end(), user.begin(), user.end());
}

int PresetLibrary::indexOf (const juce::String& id) const
{
    for (size_t i = 0; i < combined.size(); ++i)
        if (id.isNotEmpty() && combined[i].id == id)
            return (int) i;

    return -1;
}

bool PresetLibrary::loadById (const juce::String& id)
{
    if (const auto index = indexOf (id); index >= 0)
        return loadByIndex (index);

    return false;
}

bool PresetLibrary::loadByIndex (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) combined.size()))
        return false;

    const auto data = combined[(size_t) index].data;
    PresetDocument::applyPreset (song, data);
    return true;
}

juce::String PresetLibrary::saveNew (const juce::String& name)
{
    const auto trimmed = name.trim();

    if (trimmed.isEmpty())
        return {};

    PresetEntry entry;
    entry.id = makeId();
    entry.name = trimmed;
    entry.data = PresetDocument::capturePreset (song);
    user.push_back (entry);

    writeUserFile();
    rebuildCombined();
    return entry.id;
}

bool PresetLibrary::overwrite (const juce::String& id, const juce::String& name)
{
    const auto trimmed = name.trim();

    if (id.isEmpty() || trimmed.isEmpty())
        return false;

    for (auto& entry : user)
    {
        if (entry.id == id)
        {
            entry.name = trimmed;
            entry.data = PresetDocument::capturePreset (song);
            writeUserFile();
            rebuildCombined();
            return true;
        }
    }

    return false;
}

bool PresetLibrary::remove (const juce::String& id)
{
    if (id.isEmpty())
        return false;

    const auto before = user.size();
    user.erase (std::remove_if (user.begin(), user.end(), [&id] (const PresetEntry& e) { return e.id == id; }),
                user.end());

    if (user.size() == before)
        return false;

    writeUserFile();
    rebuildCombined();
    return true;
}

// A user file that cannot be read, or is no preset document, is still the
// user's work: it is moved aside before a new list replaces it. Returns
// false when it is there and could not be moved.
bool PresetLibrary::moveAsideUnreadableUserFile() const
{
    if (! userFile.existsAsFile())
        return true;

    const auto text = Utf8Text::loadFile (userFile);
    bool wellFormed = true;

    if (text.isEmpty())
        wellFormed = userFile.getSize() == 0;
    else
        parseDocument (text, false, wellFormed);

    if (wellFormed)
        return true;

    auto backup = userFile.getSiblingFile (userFile.getFileName() + ".bak");

    if (backup.exists())
        backup = backup.getNonexistentSibling (false);

    return userFile.moveFileTo (backup);
}

void PresetLibrary::writeUserFile() const
{
    juce::Array<juce::var> presets;

    for (const auto& entry : user)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("id", entry.id);
        object->setProperty ("name", entry.name);
        object->setProperty ("description", entry.description);

        if (auto* data = entry.data.getDynamicObject())
            for (const auto& property : data->getProperties())
                if (const auto key = property.name.toString(); key != "id" && key != "name" && key != "description")
                    object->setProperty (property.name, property.value);

        presets.add (object);
    }

    auto* root = new juce::DynamicObject();
    root->setProperty ("presets", presets);
    const auto text = juce::JSON::toString (juce::var (root), false, 15);

    // Failures leave the file as it was; the list in memory stays changed.
    if (! userFile.getParentDirectory().createDirectory() || ! moveAsideUnreadableUserFile())
        return;

    // Written beside the file and then moved over it, so an interrupted
    // write never leaves a truncated file.
    juce::TemporaryFile temporary (userFile, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.writeText (text, false, false, "\r\n"))
            return;

        out.flush();

        if (out.getStatus().failed())
            return;
    }

    temporary.overwriteTargetFileWithTemporary();
}
