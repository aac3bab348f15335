#include "EditorFixture.h"

#include "editor/settings/ManualLink.h"
#include "editor/settings/SettingsTab.h"

#include <vector>

namespace
{
// A folder tree under a temporary folder, removed again at the end.
struct TemporaryTree
{
    juce::File root = juce::File::createTempFile ("manual-tree");

    TemporaryTree() { root.createDirectory(); }
    ~TemporaryTree() { root.deleteRecursively(); }

    juce::File add (const juce::String& path)
    {
        auto file = root.getChildFile (path);
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<html></html>");
        return file;
    }
};

class HelpButton : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        view().getTabs().setCurrentTabIndex (2);
        flushMessages();
    }

    juce::Button& helpButton()
    {
        auto* settings = dynamic_cast<SettingsTab*> (view().getTabs().getTabContentComponent (2));
        EXPECT_NE (settings, nullptr);
        auto* button = dynamic_cast<juce::Button*> (settings->getControl ("Manual"));
        EXPECT_NE (button, nullptr);
        return *button;
    }

    // Stands in for the desktop's opener: records what it was asked to open.
    std::vector<juce::String> opened;
    bool openerAnswers = true;
    ManualLink::ScopedOpener opener { [this] (const juce::URL& url) {
        opened.push_back (url.toString (false));
        return openerAnswers;
    } };
};

TEST_F (HelpButton, OpensTheInstalledManualThroughTheDesktopsOpener)
{
    // The build makes the manual into its own share/ folder, as an install lays it out.
    const auto index = ManualLink::findInstalledIndex();
    ASSERT_NE (index, juce::File()) << "the manual is built with everything else";

    click (helpButton());

    ASSERT_EQ (opened.size(), 1u);
    EXPECT_EQ (opened[0], juce::URL (index).toString (false));
    EXPECT_TRUE (opened[0].startsWith ("file://")) << opened[0];
    EXPECT_TRUE (opened[0].endsWith ("/doc/pondwalker/manual/index.html")) << opened[0];
    EXPECT_EQ (infoText(), "Manual: opened in your browser");
}

TEST_F (HelpButton, SaysWhereTheManualIsWhenNothingOpensIt)
{
    ASSERT_NE (ManualLink::findInstalledIndex(), juce::File());
    openerAnswers = false;
    click (helpButton());

    ASSERT_EQ (opened.size(), 1u);
    EXPECT_TRUE (infoText().startsWith ("Manual: no browser opened it; it is /")) << infoText();
    EXPECT_TRUE (infoText().endsWith ("/doc/pondwalker/manual/index.html")) << infoText();
}

TEST_F (HelpButton, WithoutAManualSaysWhereItWouldBeAndOpensNothing)
{
    juce::String said;
    ManualLink::open ({}, [&] (const juce::String& text) { said = text; });

    EXPECT_TRUE (opened.empty());
    EXPECT_TRUE (said.contains ("not installed")) << said;
    EXPECT_TRUE (said.contains ("share/doc/pondwalker/manual")) << said;
}

TEST_F (HelpButton, SettingsShowTheVersionAndTheLicence)
{
    auto* settings = dynamic_cast<SettingsTab*> (view().getTabs().getTabContentComponent (2));
    ASSERT_NE (settings, nullptr);
    auto* version = dynamic_cast<juce::Label*> (settings->getControl ("Version"));
    auto* licence = dynamic_cast<juce::Label*> (settings->getControl ("Licence"));
    ASSERT_NE (version, nullptr);
    ASSERT_NE (licence, nullptr);

    EXPECT_EQ (version->getText(), JucePlugin_VersionString);
    EXPECT_EQ (licence->getText(), "GPL-3.0+");
    EXPECT_TRUE (version->isShowing() && licence->isShowing() && helpButton().isShowing());
}

// Where the manual is found: the install's own prefix first (a plug-in deep
// in its bundle, the app in bin/), then the desktop's data folders (the
// portable archive's plug-ins live in ~/.vst3, its manual in ~/.local/share).
TEST (ManualSearch, FindsTheManualOfTheInstallThenOfTheDataFolders)
{
    TemporaryTree tree;
    const auto systemIndex = tree.add ("usr/share/doc/pondwalker/manual/index.html");
    const auto userIndex = tree.add ("home/.local/share/doc/pondwalker/manual/index.html");
    const auto dataFolders = juce::StringArray { tree.root.getChildFile ("home/.local/share").getFullPathName(),
                                                 tree.root.getChildFile ("usr/share").getFullPathName() };

    struct Case
    {
        const char* binary;
        juce::StringArray dataFolders;
        juce::File expected;
    };

    const Case cases[] = {
        { "usr/bin/pondwalker", {}, systemIndex },
        { "usr/lib/vst3/Pondwalker.vst3/Contents/x86_64-linux/Pondwalker.so", {}, systemIndex },
        { "usr/lib/lv2/Pondwalker.lv2/libPondwalker.so", {}, systemIndex },
        { "home/.vst3/Pondwalker.vst3/Contents/x86_64-linux/Pondwalker.so", dataFolders, userIndex },
        { "home/.vst3/Pondwalker.vst3/Contents/x86_64-linux/Pondwalker.so", { "relative/share", dataFolders[1] }, systemIndex },
        { "home/.vst3/Pondwalker.vst3/Contents/x86_64-linux/Pondwalker.so", {}, {} },
    };

    for (const auto& c : cases)
        EXPECT_EQ (ManualLink::findIndex (tree.root.getChildFile (c.binary), c.dataFolders), c.expected) << c.binary;
}
} // namespace
