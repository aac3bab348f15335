#include "PatchFixtures.h"

#include "presets/PresetLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>

#if ! JUCE_WINDOWS
#include <sys/stat.h>
#endif

namespace
{
bool isPresetId (const juce::String& id)
{
    return id.length() == 8 && id.containsOnly ("0123456789abcdef");
}

class PresetLibraryTest : public ::testing::Test
{
protected:
    ~PresetLibraryTest() override { folder.deleteRecursively(); }

    juce::var userDocument() const { return juce::JSON::parse (userFile.loadFileAsString()); }

    const juce::var& userEntryData (const PresetLibrary& library, int userIndex) const
    {
        return library.entries()[(size_t) (library.factoryCount() + userIndex)].data;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    // Unique per process: CTest runs the cases of this file side by side.
    const juce::File folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                                  .getChildFile ("pondwalker-presets-" + juce::Uuid().toString());
    const juce::File userFile = folder.getChildFile ("Brindlewick").getChildFile ("Pondwalker").getChildFile ("UserPresets.json");
    PondwalkerAudioProcessor processor;

    void writeUserFile (const juce::String& text) const
    {
        userFile.getParentDirectory().createDirectory();
        userFile.replaceWithText (text);
    }

    static constexpr const char* threeUserPresets = R"({"presets": [
        {"id": "00000001", "name": "One", "description": "first", "version": 1, "params": {"root": 3}},
        {"id": "00000002", "name": "Two", "description": "second", "version": 1, "params": {"root": 5}},
        {"id": "00000003", "name": "Three", "description": "third", "version": 1, "params": {"root": 7}}]})";
};

TEST_F (PresetLibraryTest, DefaultUserFileLocation)
{
    const auto file = PresetLibrary::defaultUserPresetFile();
    EXPECT_EQ (file.getFileName(), "UserPresets.json");
    EXPECT_EQ (file.getParentDirectory().getFileName(), "Pondwalker");
    EXPECT_EQ (file.getParentDirectory().getParentDirectory().getFileName(), "Brindlewick");
    EXPECT_TRUE (file.isAChildOf (juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)));
}

TEST_F (PresetLibraryTest, ANameOfOnlySpacesSavesNothing)
{
    PresetLibrary library (processor.getEditorContext().song, userFile);

    EXPECT_EQ (library.saveNew ("   "), juce::String());
    EXPECT_EQ ((int) library.entries().size(), library.factoryCount());
    EXPECT_FALSE (userFile.exists());
}

TEST_F (PresetLibraryTest, SavingTwiceWithOneNameGivesTwoPresets)
{
    PresetLibrary library (processor.getEditorContext().song, userFile);
    setUpVariedPatch (processor.getEditorContext().song, 2);

    const auto first = library.saveNew ("  Pulse ");
    const auto second = library.saveNew ("Pulse");

    EXPECT_TRUE (isPresetId (first));
    EXPECT_TRUE (isPresetId (second));
    EXPECT_NE (first, second);
    ASSERT_EQ ((int) library.entries().size(), library.factoryCount() + 2);

    const auto& saved = library.entries()[(size_t) library.factoryCount()];
    EXPECT_FALSE (saved.isFactory);
    EXPECT_EQ (saved.id, first);
    EXPECT_EQ (saved.name, "Pulse");
    EXPECT_EQ (saved.description, juce::String());

    // The file: "\r\n" line ends, no byte-order mark, id, name and
    // description first, then the captured preset in its order.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (userFile.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_EQ (static_cast<const char*> (bytes.getData())[0], '{');
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));

    const auto presets = userDocument()["presets"];
    ASSERT_EQ (presets.size(), 2);
    EXPECT_EQ (propertyNames (presets[0]),
               juce::StringArray ({ "id", "name", "description", "version", "params", "customScale", "scenes", "markers" }));
    EXPECT_EQ (presets[1]["id"].toString(), second);
    EXPECT_EQ (presets[0]["scenes"].size(), 16);
}

TEST_F (PresetLibraryTest, DeletingTheLastUserPresetLeavesAnEmptyList)
{
    PresetLibrary library (processor.getEditorContext().song, userFile);
    const auto id = library.saveNew ("Only");

    EXPECT_FALSE (library.remove (""));
    EXPECT_FALSE (library.remove ("0ea384eb"));
    EXPECT_TRUE (library.remove (id));
    EXPECT_FALSE (library.remove (id));

    EXPECT_EQ ((int) library.entries().size(), library.factoryCount());
    const auto document = userDocument();
    EXPECT_EQ (propertyNames (document), juce::StringArray ({ "presets" }));
    ASSERT_TRUE (document["presets"].isArray());
    EXPECT_EQ (document["presets"].size(), 0);
}

TEST_F (PresetLibraryTest, ReadingUserFiles)
{
    struct FileCase
    {
        const char* name;
        const char* text;
        juce::StringArray expectedNames;
    };

    const std::vector<FileCase> cases {
        { "a bare array loads", R"([{"id": "0000000a", "name": "Bare"}])", { "Bare" } },
        { "nameless and non-object elements are dropped",
          R"({"presets": [{"id": "0000000b"}, 5, {"name": ""}, {"name": "Kept"}]})", { "Kept" } },
        { "presets that is not an array", R"({"presets": {"name": "x"}})", {} },
        { "not JSON", "{\"presets\": [{\"name\": \"cut", {} },
        { "empty", "", {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeUserFile (c.text);
        PresetLibrary library (processor.getEditorContext().song, userFile);
        juce::StringArray names;

        for (size_t i = (size_t) library.factoryCount(); i < library.entries().size(); ++i)
        {
            names.add (library.entries()[i].name);
            EXPECT_TRUE (isPresetId (library.entries()[i].id));
        }

        EXPECT_EQ (names.joinIntoString ("|"), c.expectedNames.joinIntoString ("|"));
    }
}

TEST_F (PresetLibraryTest, AUserFileInAnotherEncodingKeepsItsPresets)
{
    userFile.getParentDirectory().createDirectory();
    const char latin1[] = "{\"presets\": [{\"id\": \"0000000c\", \"name\": \"Caf\xe9\", \"params\": {\"root\": 6}}]}";
    userFile.replaceWithData (latin1, sizeof (latin1) - 1);

    PresetLibrary library (processor.getEditorContext().song, userFile);
    ASSERT_EQ ((int) library.entries().size(), library.factoryCount() + 1);
    EXPECT_EQ (library.entries().back().name, "Caf" + juce::String::charToString ((juce::juce_wchar) 0xfffd));
    EXPECT_TRUE (library.loadById ("0000000c"));
    EXPECT_EQ (processor.getEditorContext().song.intValue (ParamIds::root), 6);
}

TEST_F (PresetLibraryTest, LoadingByIndexAndId)
{
    writeUserFile (threeUserPresets);
    PresetLibrary library (processor.getEditorContext().song, userFile);

    ASSERT_TRUE (library.loadByIndex (library.factoryCount()));
    EXPECT_EQ (processor.getEditorContext().song.intValue (ParamIds::root), 3);

    EXPECT_TRUE (library.loadById ("00000003"));
    EXPECT_EQ (processor.getEditorContext().song.intValue (ParamIds::root), 7);

    EXPECT_FALSE (library.loadByIndex (-1));
    EXPECT_FALSE (library.loadByIndex ((int) library.entries().size()));
    EXPECT_FALSE (library.loadById (""));
    EXPECT_FALSE (library.loadById ("ffffffff"));
    EXPECT_EQ (processor.getEditorContext().song.intValue (ParamIds::root), 7);
}

TEST_F (PresetLibraryTest, RenamingKeepsIdDescriptionAndPosition)
{
    writeUserFile (threeUserPresets);
    PresetLibrary library (processor.getEditorContext().song, userFile);
    processor.getEditorContext().song.setPlainValue (ParamIds::root, 11.0f);

    EXPECT_FALSE (library.overwrite ("", "Name"));
    EXPECT_FALSE (library.overwrite ("00000002", "  "));
    EXPECT_FALSE (library.overwrite ("0ea384eb", "Name"));
    ASSERT_TRUE (library.overwrite ("00000002", " Renamed "));

    const auto check = [] (const PresetLibrary& lib, int factoryCount)
    {
        ASSERT_EQ ((int) lib.entries().size(), factoryCount + 3);
        const auto& entry = lib.entries()[(size_t) factoryCount + 1];
        EXPECT_EQ (entry.id, "00000002");
        EXPECT_EQ (entry.name, "Renamed");
        EXPECT_EQ (entry.description, "second");
        EXPECT_EQ ((int) entry.data["params"]["root"], 11);
        EXPECT_EQ (lib.entries()[(size_t) factoryCount].name, "One");
        EXPECT_EQ (lib.entries()[(size_t) factoryCount + 2].name, "Three");
    };

    check (library, library.factoryCount());

    PresetLibrary reread (processor.getEditorContext().song, userFile);
    check (reread, reread.factoryCount());
    EXPECT_EQ (userDocument()["presets"][1]["name"].toString(), "Renamed");
}

// The factory document is parsed once per process: every library holds the
// same presets, not a copy of its own.
TEST_F (PresetLibraryTest, EveryLibrarySharesTheFactoryPresets)
{
    PresetLibrary first (processor.getEditorContext().song, userFile);
    PresetLibrary second (processor.getEditorContext().song, userFile);

    ASSERT_GT (first.factoryCount(), 0);
    ASSERT_EQ (first.factoryCount(), second.factoryCount());

    for (int i = 0; i < first.factoryCount(); ++i)
        EXPECT_EQ (first.entries()[(size_t) i].data.getDynamicObject(), second.entries()[(size_t) i].data.getDynamicObject());
}

TEST_F (PresetLibraryTest, ReloadReadsTheFileAgain)
{
    PresetLibrary first (processor.getEditorContext().song, userFile);
    PresetLibrary second (processor.getEditorContext().song, userFile);
    const auto id = first.saveNew ("Shared");

    EXPECT_EQ (second.entries().size(), first.entries().size() - 1);
    second.reload();
    ASSERT_EQ (second.entries().size(), first.entries().size());
    EXPECT_EQ (second.entries().back().id, id);
}

TEST_F (PresetLibraryTest, AnUnreadableUserFileIsKeptAsABackup)
{
    const juce::String truncated = "{\"presets\": [{\"id\": \"00000001\", \"name\": \"Half a wri";
    writeUserFile (truncated);

    {
        PresetLibrary library (processor.getEditorContext().song, userFile);
        EXPECT_EQ ((int) library.entries().size(), library.factoryCount());
        library.saveNew ("Fresh");
    }

    const auto backup = userFile.getSiblingFile ("UserPresets.json.bak");
    EXPECT_EQ (backup.loadFileAsString(), truncated);
    EXPECT_EQ (userDocument()["presets"].size(), 1);

    // A second damaged file does not replace the first backup.
    writeUserFile ("{\"presets\": 5}");
    PresetLibrary library (processor.getEditorContext().song, userFile);
    library.saveNew ("Again");

    EXPECT_EQ (backup.loadFileAsString(), truncated);
    EXPECT_EQ (userFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*.bak"), 2);
    EXPECT_EQ (userDocument()["presets"].size(), 1);

    // Only the file and its backups remain: the write went through a
    // temporary file that was moved into place.
    EXPECT_EQ (userFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, "*"), 3);
    EXPECT_EQ (userFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 3);
}

// A file nested ten thousand levels deep (about 80 kB) once overflowed the
// stack of whatever thread created an instance.
TEST_F (PresetLibraryTest, AUserFileNestedTooDeepIsKeptAsABackup)
{
    const auto deep = "{\"presets\": [{\"name\": \"Deep\", \"params\": " + juce::String::repeatedString ("[", 10000)
                      + juce::String::repeatedString ("]", 10000) + "}]}";
    writeUserFile (deep);

    PresetLibrary library (processor.getEditorContext().song, userFile);
    EXPECT_EQ ((int) library.entries().size(), library.factoryCount());
    library.saveNew ("Fresh");

    EXPECT_EQ (userFile.getSiblingFile ("UserPresets.json.bak").loadFileAsString(), deep);
    EXPECT_EQ (userDocument()["presets"].size(), 1);
}

// Bytes that read as no text at all are not an empty library: a file zeroed by
// a crash, or one whose document follows a NUL, still holds the user's work.
TEST_F (PresetLibraryTest, AUserFileWhoseBytesReadAsNoTextIsKeptAsABackup)
{
    const juce::MemoryBlock zeroed (64, true);
    const char nulFirst[] = "\0{\"presets\": [{\"id\": \"00000001\", \"name\": \"Kept\"}]}";
    const char byteOrderMarkThenNul[] = "\xef\xbb\xbf\0{\"presets\": []}";

    struct Case
    {
        const char* name;
        juce::MemoryBlock bytes;
    };

    const Case cases[] = {
        { "zero-filled", zeroed },
        { "a NUL before the document", { nulFirst, sizeof (nulFirst) - 1 } },
        { "a byte-order mark and a NUL", { byteOrderMarkThenNul, sizeof (byteOrderMarkThenNul) - 1 } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        folder.deleteRecursively();
        userFile.getParentDirectory().createDirectory();
        ASSERT_TRUE (userFile.replaceWithData (c.bytes.getData(), c.bytes.getSize()));

        PresetLibrary library (processor.getEditorContext().song, userFile);
        EXPECT_EQ ((int) library.entries().size(), library.factoryCount());
        library.saveNew ("Fresh");

        juce::MemoryBlock backup;
        ASSERT_TRUE (userFile.getSiblingFile ("UserPresets.json.bak").loadFileAsData (backup));
        EXPECT_EQ (backup, c.bytes);
        EXPECT_EQ (userDocument()["presets"].size(), 1);
    }
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// A save that cannot be written says why and lists nothing that is not on
// disk; what stood in the way is left as it was.
TEST_F (PresetLibraryTest, ASaveThatCannotBeWrittenFailsAndListsOnlyWhatIsOnDisk)
{
    const auto asFolder = [this] { userFile.createDirectory(); };
    const auto asFileForTheFolder = [this] {
        folder.createDirectory();
        folder.getChildFile ("Brindlewick").replaceWithText ("a file where the folder should be");
    };

    for (const auto& [name, block, expectedError] :
         { std::tuple<const char*, std::function<void()>, const char*> { "the file is a folder", asFolder, "is a folder" },
           { "a file where its folder should be", asFileForTheFolder, "cannot create the folder" } })
    {
        SCOPED_TRACE (name);
        folder.deleteRecursively();
        block();

        PresetLibrary library (processor.getEditorContext().song, userFile);
        EXPECT_EQ (library.saveNew ("Unsaved"), juce::String());
        EXPECT_TRUE (library.getWriteError().contains (expectedError)) << library.getWriteError();
        EXPECT_EQ ((int) library.entries().size(), library.factoryCount());

        PresetLibrary reread (processor.getEditorContext().song, userFile);
        EXPECT_EQ (reread.entries().size(), library.entries().size());
    }

    EXPECT_EQ (folder.getChildFile ("Brindlewick").loadFileAsString(), "a file where the folder should be");

    // A rename or removal that cannot be written leaves the list as read.
    folder.deleteRecursively();
    writeUserFile (threeUserPresets);
    PresetLibrary library (processor.getEditorContext().song, userFile);
    userFile.deleteFile();
    userFile.createDirectory();

    EXPECT_FALSE (library.overwrite ("00000002", "Renamed"));
    EXPECT_FALSE (library.remove ("00000001"));
    EXPECT_TRUE (library.getWriteError().contains ("is a folder"));
    ASSERT_EQ ((int) library.entries().size(), library.factoryCount() + 3);
    EXPECT_EQ (library.entries()[(size_t) library.factoryCount() + 1].name, "Two");
    EXPECT_TRUE (userFile.isDirectory());

    EXPECT_EQ (library.saveNew ("Fine"), juce::String());
    userFile.deleteRecursively();
    EXPECT_TRUE (isPresetId (library.saveNew ("Fine")));
    EXPECT_EQ (library.getWriteError(), juce::String());
}

// Whatever a save would not carry over is kept, byte for byte, beside the
// file before it is written; a file the list holds whole gets no backup.
TEST_F (PresetLibraryTest, ASaveKeepsABackupOfWhatTheListCouldNotCarryOver)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool backedUp;
        int presetsAfter;
    };

    const Case cases[] = {
        { "Latin-1 bytes in a name", "{\"presets\": [{\"id\": \"0000000c\", \"name\": \"Caf\xe9\"}]}", true, 2 },
        { "a top-level key beside the list", R"({"presets": [{"id": "00000001", "name": "One"}], "theme": "dark"})", true, 2 },
        { "an element that is no object", R"({"presets": [{"id": "00000001", "name": "One"}, 7]})", true, 2 },
        { "a preset with an empty name", R"({"presets": [{"id": "00000001", "name": "One"}, {"name": ""}]})", true, 2 },
        { "a name that is a list", R"({"presets": [{"id": "00000001", "name": ["a", "b"]}]})", true, 2 },
        { "a description that is a number", R"({"presets": [{"name": "One", "description": 5}]})", true, 2 },
        { "keys of its own in a preset", R"({"presets": [{"id": "00000001", "name": "One", "colour": "red", "params": {"root": 2}}]})", false, 2 },
        { "a bare array without ids", R"([{"name": "One"}, {"name": "Two", "description": "second"}])", false, 3 },
        { "a byte-order mark", "\xef\xbb\xbf{\"presets\": []}", false, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        folder.deleteRecursively();
        userFile.getParentDirectory().createDirectory();
        const juce::MemoryBlock original (c.bytes.data(), c.bytes.size());
        ASSERT_TRUE (userFile.replaceWithData (original.getData(), original.getSize()));

        PresetLibrary library (processor.getEditorContext().song, userFile);
        ASSERT_TRUE (isPresetId (library.saveNew ("Fresh")));

        const auto backup = userFile.getSiblingFile ("UserPresets.json.bak");
        EXPECT_EQ (backup.existsAsFile(), c.backedUp);

        if (c.backedUp)
            EXPECT_EQ (bytesOf (backup), original);

        EXPECT_EQ (userDocument()["presets"].size(), c.presetsAfter);
        EXPECT_EQ (userFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), c.backedUp ? 2 : 1);

        // Saved once, the file is what the list holds: no further backup.
        library.saveNew ("Again");
        EXPECT_EQ (userFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), c.backedUp ? 2 : 1);
    }
}

// Another instance's save after this one read the file is not lost either.
TEST_F (PresetLibraryTest, AFileChangedSinceItWasReadIsKeptAsABackup)
{
    writeUserFile (threeUserPresets);
    PresetLibrary library (processor.getEditorContext().song, userFile);
    PresetLibrary other (processor.getEditorContext().song, userFile);
    other.saveNew ("Elsewhere");
    const auto written = bytesOf (userFile);

    library.saveNew ("Here");

    EXPECT_EQ (bytesOf (userFile.getSiblingFile ("UserPresets.json.bak")), written);
    EXPECT_EQ (userDocument()["presets"].size(), 4);
}

#if ! JUCE_WINDOWS
// A link to the file stays a link: the save replaces its target, whole.
TEST_F (PresetLibraryTest, ASaveGoesThroughALinkToItsTarget)
{
    const auto target = folder.getChildFile ("synced").getChildFile ("Presets.json");
    target.getParentDirectory().createDirectory();
    ASSERT_TRUE (target.replaceWithText (threeUserPresets));
    userFile.getParentDirectory().createDirectory();
    ASSERT_TRUE (target.createSymbolicLink (userFile, true));

    PresetLibrary library (processor.getEditorContext().song, userFile);
    ASSERT_EQ ((int) library.entries().size(), library.factoryCount() + 3);
    ASSERT_TRUE (isPresetId (library.saveNew ("Through")));

    EXPECT_TRUE (userFile.isSymbolicLink());
    EXPECT_EQ (userFile.getLinkedTarget(), target);
    EXPECT_EQ (juce::JSON::parse (target.loadFileAsString())["presets"].size(), 4);
    EXPECT_EQ (target.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
    EXPECT_EQ (userFile.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*"), 1);
}

// A FIFO in the file's place is never opened (opening it would block until
// someone writes to it): it reads as damaged and is moved aside by a save.
TEST_F (PresetLibraryTest, AFifoInTheFilesPlaceNeitherBlocksNorIsLost)
{
    userFile.getParentDirectory().createDirectory();
    ASSERT_EQ (mkfifo (userFile.getFullPathName().toRawUTF8(), 0600), 0);

    PresetLibrary library (processor.getEditorContext().song, userFile);
    EXPECT_EQ ((int) library.entries().size(), library.factoryCount());
    ASSERT_TRUE (isPresetId (library.saveNew ("Fresh")));

    struct stat status
    {
    };
    ASSERT_EQ (stat (userFile.getSiblingFile ("UserPresets.json.bak").getFullPathName().toRawUTF8(), &status), 0);
    EXPECT_TRUE (S_ISFIFO (status.st_mode));
    EXPECT_EQ (userDocument()["presets"].size(), 1);
}
#endif
} // namespace
