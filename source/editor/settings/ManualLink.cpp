#include "editor/settings/ManualLink.h"

namespace
{
ManualLink::Opener& currentOpener()
{
    static ManualLink::Opener opener = [] (const juce::URL& url) { return url.launchInDefaultBrowser(); };
    return opener;
}

juce::File indexUnder (const juce::File& dataFolder)
{
    return dataFolder.getChildFile (ManualLink::folderInData).getChildFile ("index.html");
}

juce::StringArray desktopDataFolders()
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    juce::StringArray folders;
    folders.add (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName()));
    folders.addTokens (juce::SystemStats::getEnvironmentVariable ("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ":", {});
    folders.removeEmptyStrings();
    return folders;
}

// Where the manual's sources are, for a program run from a build that did
// not build it.
const juce::String notInstalledText = "Manual: not installed here. An install puts it in share/"
                                      + juce::String (ManualLink::folderInData)
                                      + "; in the sources it is docs/manual (build the target manual)";
} // namespace

juce::File ManualLink::findIndex (const juce::File& binary, const juce::StringArray& dataFolders)
{
    for (auto folder = binary.getParentDirectory();; folder = folder.getParentDirectory())
    {
        if (const auto index = indexUnder (folder.getChildFile ("share")); index.existsAsFile())
            return index;

        if (folder.isRoot())
            break;
    }

    for (const auto& dataFolder : dataFolders)
        if (juce::File::isAbsolutePath (dataFolder))
            if (const auto index = indexUnder (juce::File (dataFolder)); index.existsAsFile())
                return index;

    return {};
}

juce::File ManualLink::findInstalledIndex()
{
    // For a plug-in this is its own library, not the host.
    return findIndex (juce::File::getSpecialLocation (juce::File::currentExecutableFile), desktopDataFolders());
}

void ManualLink::open (const juce::File& index, const std::function<void (const juce::String&)>& report)
{
    if (index == juce::File())
    {
        report (notInstalledText);
        return;
    }

    if (currentOpener() (juce::URL (index)))
        report ("Manual: opened in your browser");
    else
        report ("Manual: no browser opened it; it is " + index.getFullPathName());
}

ManualLink::ScopedOpener::ScopedOpener (Opener standIn)
    : previous (std::move (currentOpener()))
{
    currentOpener() = std::move (standIn);
}

ManualLink::ScopedOpener::~ScopedOpener()
{
    currentOpener() = std::move (previous);
}
