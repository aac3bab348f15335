#include "EditorFixture.h"

#include "editor/presets/PresetPanel.h"
#include "editor/scale/ScaleEditorPanel.h"
#include "model/ParameterIds.h"
#include "pass/ScreenshotShots.h"

namespace
{
class ScreenshotShots : public EditorFixture
{
protected:
    // Puts the window in the named shot's state, as the pass does before
    // its picture.
    void prepare (const juce::String& name)
    {
        for (const auto& shot : shots)
        {
            if (shot.name == name)
            {
                auto shotStage = stage();
                shot.prepare (shotStage);
                flushMessages();
                cleanUp = shot.cleanup;
                return;
            }
        }

        FAIL() << "no shot named " << name;
    }

    void cleanUpShot()
    {
        if (cleanUp != nullptr)
        {
            auto shotStage = stage();
            cleanUp (shotStage);
        }

        cleanUp = nullptr;
    }

    void TearDown() override
    {
        cleanUpShot();
        EditorFixture::TearDown();
    }

    PresetPanel* shownPanel() { return findChild<PresetPanel> (view()); }

    // The names of the rows the shown panel draws as the current preset.
    juce::String markedRows()
    {
        juce::StringArray names;

        if (auto* panel = shownPanel())
            for (int row = 0; row < (int) panel->shownItems().size(); ++row)
                if (panel->isCurrentRow (row))
                    names.add (panel->shownItems()[(size_t) row].name);

        return names.joinIntoString (", ");
    }

    juce::String headerPreset() { return header().presets.presetBox.getText(); }

    ShotStage stage() { return { *editor, view(), *editor }; }

    const std::vector<ScreenshotShot> shots = screenshotShots();
    std::function<void (ShotStage&)> cleanUp;
};
} // namespace

// Each preset panel picture marks the one preset the header names beside
// it, and leaves the header as it found it.
TEST_F (ScreenshotShots, ThePresetPanelPicturesMarkThePresetTheHeaderNames)
{
    struct Case
    {
        const char* shot;
        bool userTab;
        bool rows;
    };

    const Case cases[] = {
        { "preset-panel-system", false, true },
        { "preset-panel-user", true, true },
        { "preset-panel-user-empty", true, false },
    };

    const auto before = headerPreset();
    ASSERT_TRUE (before.isNotEmpty());

    for (const auto& c : cases)
    {
        prepare (c.shot);
        auto* panel = shownPanel();
        ASSERT_NE (panel, nullptr) << c.shot;
        EXPECT_EQ (panel->isShowingUser(), c.userTab) << c.shot;

        EXPECT_EQ (markedRows(), c.rows ? headerPreset() : juce::String()) << c.shot;

        cleanUpShot();
        EXPECT_EQ (headerPreset(), before) << "after " << c.shot;
    }
}

// The Arranger pictures load a preset of their own: the header names it,
// and a panel picture taken after them marks it.
TEST_F (ScreenshotShots, APresetTheShotsLoadIsNamedAndMarkedAsCurrent)
{
    prepare ("arranger-song");
    cleanUpShot();
    EXPECT_EQ (headerPreset(), juce::String ("ARR - Gathering"));

    prepare ("preset-panel-system");
    EXPECT_EQ (markedRows(), juce::String ("ARR - Gathering"));
}

// Whatever a shot left behind, the next picture starts where the first did,
// and the pass's record says what each picture shows.
TEST_F (ScreenshotShots, EveryPictureStartsFromTheSameCleanState)
{
    auto shotStage = stage();
    const auto clean = shotStage.captureCleanState();
    const auto before = juce::JSON::toString (shotStage.describe());

    prepare ("arranger-song");
    cleanUpShot();
    prepare ("arp-tab-expanded");
    cleanUp = nullptr; // as a shot whose cleanup forgot something
    setParameter (ParamIds::scale, 0.0f);
    view().showMessage ("Stale message", {});
    view().openScaleEditor();
    flushMessages();
    ASSERT_NE (juce::JSON::toString (shotStage.describe()), before);

    shotStage.returnTo (clean);
    flushMessages();

    EXPECT_EQ (juce::JSON::toString (shotStage.describe()), before);
    EXPECT_EQ (findChild<ScaleEditorPanel> (view()), nullptr);

    const auto shows = shotStage.describe();
    EXPECT_EQ (shows["preset"].toString(), headerPreset());
    EXPECT_EQ (shows["scale"].toString(), header().scaleMenu.getText());
    EXPECT_FALSE ((bool) shows["expanded"]);
    EXPECT_EQ (shows["tab"].toString(), juce::String ("Arp"));
    EXPECT_EQ (shows["info"].toString(), juce::String (InfoBar::welcomeText));
}

// On a phone the Settings pictures show the page where the window shows it:
// under the header, above the info bar.
TEST_F (ScreenshotShots, ThePhonesSettingsPicturesKeepThePageAboveTheInfoBar)
{
    editor->setLayoutMode (LayoutMode::parse ("phone", {}));
    flushMessages();

    for (const auto* name : { "settings-tab-standalone", "settings-tab-plugin" })
    {
        const auto before = view().getNumChildComponents();
        prepare (name);
        ASSERT_EQ (view().getNumChildComponents(), before + 1) << name;
        auto* overlay = view().getChildComponent (view().getNumChildComponents() - 1);
        EXPECT_LE (overlay->getBottom(), view().getInfoBar().getY()) << name;
        EXPECT_GE (overlay->getY(), view().getHeader().getBottom()) << name;
        cleanUpShot();
    }
}
