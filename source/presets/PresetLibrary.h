#pragma once

#include "model/SongModel.h"
#include "presets/PresetEntry.h"

#include <vector>

// The factory presets compiled into the plug-in and the user's own presets,
// kept in one JSON file per user account, offered as one list: factory
// first, then user. Message thread.
class PresetLibrary final
{
public:
    // Reads the factory document and the user file.
    explicit PresetLibrary (SongModel& song, juce::File userPresetFile = defaultUserPresetFile());

    // "UserPresets.json" in Brindlewick/Pondwalker under the user
    // application-data folder.
    static juce::File defaultUserPresetFile();

    // Reads the factory document and the user file again.
    void reload();

    // The factory preset a new instance starts from.
    static constexpr const char* defaultPresetId = "0ea384eb";

    const std::vector<PresetEntry>& entries() const noexcept { return combined; }
    // The position of a preset in entries(), -1 for an unknown id.
    int indexOf (const juce::String& id) const;
    int factoryCount() const noexcept { return (int) factory.size(); }
    const juce::File& getUserPresetFile() const noexcept { return userFile; }

    // Apply a preset to the song. False for an unknown id or index.
    bool loadById (const juce::String& id);
    bool loadByIndex (int index);

    // Stores the current patch as a new user preset and returns its id, or
    // an empty string when the trimmed name is empty.
    juce::String saveNew (const juce::String& name);

    // Renames a user preset and stores the current patch in it; it keeps its
    // id, description and place in the list.
    bool overwrite (const juce::String& id, const juce::String& name);

    // Removes every user preset with the id.
    bool remove (const juce::String& id);

    // The entries of a preset document: {"presets": [...]} or a bare array.
    // Elements without a name are dropped; those without an id get a new
    // one. Sets wellFormed to false when a non-empty text is not such a
    // document, or nests deeper than any preset document does.
    static std::vector<PresetEntry> parseDocument (const juce::String& text, bool isFactory, bool& wellFormed);

    // 8 lowercase hexadecimal digits.
    static juce::String makeId();

private:
    void loadFactoryPresets();
    void loadUserPresets();
    void rebuildCombined();
    void writeUserFile() const;
    bool moveAsideUnreadableUserFile() const;

    SongModel& song;
    const juce::File userFile;
    std::vector<PresetEntry> factory, user, combined;

    JUCE_DECLARE_NON_COPYABLE (PresetLibrary)
};
