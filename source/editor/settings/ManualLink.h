#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The musician's manual where an install or a build puts it, and the one
// way the window opens it: the desktop's browser. Message thread.
namespace ManualLink
{
// Where under a data folder (an install's share/) the manual lives.
inline constexpr const char* folderInData = "doc/pondwalker/manual";

// The manual's first page: share/doc/pondwalker/manual/index.html under the
// nearest folder above binary that holds one (an install's prefix, or a
// build folder where the manual was built), else under the first of
// dataFolders that holds one; File() when none does.
juce::File findIndex (const juce::File& binary, const juce::StringArray& dataFolders);

// The same for the running program or plug-in, with the desktop's data
// folders ($XDG_DATA_HOME, then $XDG_DATA_DIRS) after it.
juce::File findInstalledIndex();

// Opens index in the desktop's browser and says so through report; says
// where the manual is instead when there is no index or nothing opened it.
void open (const juce::File& index, const std::function<void (const juce::String&)>& report);

// How the desktop opens an address; tests put a stand-in in its place for
// as long as the object lives.
using Opener = std::function<bool (const juce::URL&)>;

class ScopedOpener
{
public:
    explicit ScopedOpener (Opener standIn);
    ~ScopedOpener();

private:
    Opener previous;

    JUCE_DECLARE_NON_COPYABLE (ScopedOpener)
};
} // namespace ManualLink
