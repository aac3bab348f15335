#pragma once

#include "model/SongModel.h"
#include "presets/PresetEntry.h"

#include <optional>
#include <vector>

// The factory presets compiled into the plug-in and the user's own presets,
// kept in one JSON file per user account, offered as one list: factory
// first, then user. The factory presets are read once per process, when
// first needed, and shared by every library. Message thread.
class PresetLibrary final
{
public:
    // Reads the factory document and the user file.
    explicit PresetLibrary (SongModel& song, juce::File userPresetFile = defaultUserPresetFile());

    // "UserPresets.json" in Brindlewick/Pondwalker under the user
    // application-data folder.
    static juce::File defaultUserPresetFile();

    // Reads the user file again.
    void reload();

    // A preset is a few kilobytes; a user file beyond this is no list of the
    // user's and is not read.
    static constexpr size_t maxUserFileBytes = 64 * 1024 * 1024;

    // The factory preset a new instance starts from.
    static constexpr const char* defaultPresetId = "0ea384eb";

    const std::vector<PresetEntry>& entries() const noexcept { return combined; }
    // The position of a preset in entries(), -1 for an unknown id.
    int indexOf (const juce::String& id) const;
    int factoryCount() const;
    const juce::File& getUserPresetFile() const noexcept { return userFile; }

    // Apply a preset to the song. False for an unknown id or index.
    bool loadById (const juce::String& id);
    bool loadByIndex (int index);

    // Each change below is written to the user file at once; when the file
    // cannot be written the list stays as it is on disk, the change fails
    // and getWriteError says why. Before a write that would not carry over
    // all of what the file holds (text that is not UTF-8, keys or elements
    // the list has no place for, a file that is not a regular one, or one
    // changed since it was read), that file is kept beside it as a backup.
    // A link to the file is kept: its target is replaced.

    // Stores the current patch as a new user preset and returns its id, or
    // an empty string when the trimmed name is empty or it was not written.
    juce::String saveNew (const juce::String& name);

    // Renames a user preset and stores the current patch in it; it keeps its
    // id, description and place in the list.
    bool overwrite (const juce::String& id, const juce::String& name);

    // Removes every user preset with the id.
    bool remove (const juce::String& id);

    // Why the last save, overwrite or removal was not written; empty when it was.
    const juce::String& getWriteError() const noexcept { return writeError; }

    // The entries of a preset document: {"presets": [...]} or a bare array.
    // Elements without a name are dropped; those without an id get a new
    // one. Sets wellFormed to false when a non-empty text is not such a
    // document, or nests deeper than any preset document does.
    static std::vector<PresetEntry> parseDocument (const juce::String& text, bool isFactory, bool& wellFormed);

    // 8 lowercase hexadecimal digits.
    static juce::String makeId();

private:
    static std::vector<PresetEntry> entriesOf (const juce::var& document, bool isFactory, bool& wellFormed);
    static const std::vector<PresetEntry>& factoryPresets();

    void loadUserPresets();
    void rebuildCombined();
    juce::var userDocument() const;
    bool writeUserFile();
    bool keepAsideWhatAWriteWouldLose (const juce::File& target) const;

    SongModel& song;
    const juce::File userFile;
    std::vector<PresetEntry> user, combined;

    // The user file as last read or written, and whether writing the list
    // back carries over all of it.
    std::optional<juce::MemoryBlock> userBytes;
    bool userListHoldsAllOfTheFile = true;
    juce::String writeError;

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};
