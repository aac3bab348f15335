#include "presets/PresetLibrary.h"

#include "presets/PresetDocument.h"
#include "presets/RegularFile.h"
#include "text/ShallowJson.h"
#include "text/Utf8Text.h"

#include "PondwalkerBinaryData.h"

#include <algorithm>

namespace
{
// Whether everything the original holds is in the written document too:
// every key with what it holds, every element in its place, every string
// and number as it was. The written document may add to it.
bool keeps (const juce::var& original, const juce::var& written)
{
    if (auto* object = original.getDynamicObject())
    {
        const auto* writtenObject = written.getDynamicObject();

        if (writtenObject == nullptr)
            return false;

        for (const auto& property : object->getProperties())
            if (! writtenObject->hasProperty (property.name)
                || ! keeps (property.value, writtenObject->getProperty (property.name)))
                return false;

        return true;
    }

    if (const auto* array = original.getArray())
    {
        const auto* writtenArray = written.getArray();

        if (writtenArray == nullptr || writtenArray->size() != array->size())
            return false;

        for (int i = 0; i < array->size(); ++i)
            if (! keeps (array->getReference (i), writtenArray->getReference (i)))
                return false;

        return true;
    }

    if (original.isString() != written.isString() || original.isVoid() != written.isVoid())
        return false;

    return original.isString() ? original.toString() == written.toString() : original == written;
}

// The document is a bare list, or an object holding nothing but the list.
bool holdsOnlyTheList (const juce::var& document)
{
    auto* object = document.getDynamicObject();
    return document.isArray() || (object != nullptr && object->getProperties().size() == 1);
}

juce::File backupBeside (const juce::File& file)
{
    const auto backup = file.getSiblingFile (file.getFileName() + ".bak");
    return backup.exists() ? backup.getNonexistentSibling (false) : backup;
}
} // namespace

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

    if (text.isEmpty())
        return {};

    juce::var document;
    ShallowJson::parse (text, document);
    return entriesOf (document, isFactory, wellFormed);
}

std::vector<PresetEntry> PresetLibrary::entriesOf (const juce::var& document, bool isFactory, bool& wellFormed)
{
    std::vector<PresetEntry> result;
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

// Parsing the document costs more than the rest of an instance's creation,
// so it happens once per process. Nothing changes the entries afterwards.
const std::vector<PresetEntry>& PresetLibrary::factoryPresets()
{
    // The document is our own, so it skips the depth check outside text gets.
    static const auto entries = [] {
        const auto document = juce::JSON::parse (juce::String::fromUTF8 (PondwalkerBinaryData::FactoryPresets_json,
                                                                         PondwalkerBinaryData::FactoryPresets_jsonSize));
        bool wellFormed = true;
        return entriesOf (document, true, wellFormed);
    }();

    return entries;
}

int PresetLibrary::factoryCount() const
{
    return (int) factoryPresets().size();
}

void PresetLibrary::reload()
{
    user.clear();
    loadUserPresets();
    rebuildCombined();
}

// Only a regular file is read: anything else in its place is kept aside
// before a write, as a file that is no preset list is.
void PresetLibrary::loadUserPresets()
{
    userBytes.reset();
    userListHoldsAllOfTheFile = RegularFile::kindOf (userFile) == RegularFile::Kind::missing;

    if (userListHoldsAllOfTheFile)
        return;

    userBytes = RegularFile::read (userFile, maxUserFileBytes);

    if (! userBytes || userBytes->isEmpty())
    {
        userListHoldsAllOfTheFile = userBytes.has_value();
        return;
    }

    juce::var document;
    const auto parsed = ShallowJson::parse (Utf8Text::decodeFile (*userBytes), document);
    bool wellFormed = true;
    user = entriesOf (document, false, wellFormed);

    const auto original = document.isArray() ? document : document.getProperty ("presets", {});
    userListHoldsAllOfTheFile = parsed.wasOk() && wellFormed && Utf8Text::decodesWhole (*userBytes)
                                && holdsOnlyTheList (document) && keeps (original, userDocument()["presets"]);
}

void PresetLibrary::rebuildCombined()
{
    combined.clear();
    const auto& factory = factoryPresets();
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
    writeError.clear();
    const auto trimmed = name.trim();

    if (trimmed.isEmpty())
        return {};

    PresetEntry entry;
    entry.id = makeId();
    entry.name = trimmed;
    entry.data = PresetDocument::capturePreset (song);
    user.push_back (entry);

    if (! writeUserFile())
    {
        user.pop_back();
        return {};
    }

    rebuildCombined();
    return entry.id;
}

bool PresetLibrary::overwrite (const juce::String& id, const juce::String& name)
{
    writeError.clear();
    const auto trimmed = name.trim();

    if (id.isEmpty() || trimmed.isEmpty())
        return false;

    for (auto& entry : user)
    {
        if (entry.id == id)
        {
            const auto before = entry;
            entry.name = trimmed;
            entry.data = PresetDocument::capturePreset (song);

            if (! writeUserFile())
            {
                entry = before;
                return false;
            }

            rebuildCombined();
            return true;
        }
    }

    return false;
}

bool PresetLibrary::remove (const juce::String& id)
{
    writeError.clear();

    if (id.isEmpty())
        return false;

    auto before = user;
    user.erase (std::remove_if (user.begin(), user.end(), [&id] (const PresetEntry& e) { return e.id == id; }),
                user.end());

    if (user.size() == before.size())
        return false;

    if (! writeUserFile())
    {
        user = std::move (before);
        return false;
    }

    rebuildCombined();
    return true;
}

juce::var PresetLibrary::userDocument() const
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
    return juce::var (root);
}

// What is in the file's place now and would not come back from the list is
// kept beside it first: a copy of a file, or the thing itself moved aside
// when it is no regular file or too large to copy (it is never opened, so a
// FIFO does not block). False when that could not be done.
bool PresetLibrary::keepAsideWhatAWriteWouldLose (const juce::File& target) const
{
    switch (RegularFile::kindOf (target))
    {
        case RegularFile::Kind::missing:
            return true;

        case RegularFile::Kind::regular:
            if (const auto now = RegularFile::read (target, maxUserFileBytes))
            {
                if (now->isEmpty() || (userListHoldsAllOfTheFile && userBytes == now))
                    return true;

                return backupBeside (target).replaceWithData (now->getData(), now->getSize());
            }

            return target.moveFileTo (backupBeside (target));

        case RegularFile::Kind::folder:
            return false;

        case RegularFile::Kind::other:
            return target.moveFileTo (backupBeside (target));
    }

    return false;
}

bool PresetLibrary::writeUserFile()
{
    const auto target = RegularFile::resolved (userFile);
    const auto folder = target.getParentDirectory();

    juce::MemoryOutputStream text;
    text.writeText (juce::JSON::toString (userDocument(), false, 15), false, false, "\r\n");
    const auto bytes = text.getMemoryBlock();

    if (const auto created = folder.createDirectory(); created.failed())
    {
        writeError = "cannot create the folder " + folder.getFullPathName();
        return false;
    }

    if (RegularFile::kindOf (target) == RegularFile::Kind::folder)
    {
        writeError = target.getFullPathName() + " is a folder";
        return false;
    }

    if (! keepAsideWhatAWriteWouldLose (target))
    {
        writeError = "cannot keep a backup of " + target.getFullPathName();
        return false;
    }

    // Written beside the file and then renamed over it, so an interrupted
    // write never leaves a truncated file.
    juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);

    {
        juce::FileOutputStream out (temporary.getFile());

        if (! out.openedOk() || ! out.write (bytes.getData(), bytes.getSize()))
        {
            writeError = "cannot write in " + folder.getFullPathName();
            return false;
        }

        out.flush();

        if (out.getStatus().failed())
        {
            writeError = "cannot write in " + folder.getFullPathName();
            return false;
        }
    }

    if (! temporary.overwriteTargetFileWithTemporary())
    {
        writeError = "cannot replace " + target.getFullPathName();
        return false;
    }

    userBytes = bytes;
    userListHoldsAllOfTheFile = true;
    return true;
}
