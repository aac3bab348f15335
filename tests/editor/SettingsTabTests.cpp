#include "EditorFixture.h"

#include "editor/InfoBar.h"
#include "editor/settings/SettingsTab.h"
#include "editor/theme/ThemePalette.h"
#include "editor/widgets/FilledToggleButton.h"
#include "editor/widgets/StepperControl.h"
#include "model/ParameterIds.h"

#include <thread>

namespace
{
class SettingsTabs : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        view().getTabs().setCurrentTabIndex (2);
        flushMessages();
    }

    SettingsTab& tab()
    {
        auto* settings = dynamic_cast<SettingsTab*> (view().getTabs().getTabContentComponent (2));
        EXPECT_NE (settings, nullptr);
        return *settings;
    }

    template <typename Control>
    Control& control (const char* caption)
    {
        auto* found = dynamic_cast<Control*> (tab().getControl (caption));
        EXPECT_NE (found, nullptr) << caption;
        return *found;
    }

    juce::String themeButtonText() { return control<juce::TextButton> ("Theme").getButtonText(); }
};

// The standalone app: its own tempo, no Autoplay.
class StandaloneSettingsTab : public SettingsTabs
{
protected:
    void SetUp() override
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        SettingsTabs::SetUp();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    }

    void TearDown() override
    {
        SettingsTabs::TearDown();
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    }
};
} // namespace

TEST_F (SettingsTabs, BuildingTheTabPostsNothing)
{
    EXPECT_EQ (infoText(), InfoBar::welcomeText);
    EXPECT_TRUE (control<FilledToggleButton> ("Audition Synth").isShowing());
}

TEST_F (SettingsTabs, APlugInHasAutoplayAndNoTempoPanicSitsAtTheRightEnd)
{
    EXPECT_EQ (tab().getControl ("Tempo"), nullptr);
    auto& autoplay = control<FilledToggleButton> ("Autoplay");
    EXPECT_EQ (autoplay.getTitle(), "Autoplay");
    EXPECT_TRUE (autoplay.getHelpText().startsWith ("Runs the arp on the current Root"));

    auto& panic = control<juce::TextButton> ("Hung Notes");
    EXPECT_EQ (panic.getButtonText(), "Panic");
    EXPECT_EQ (panic.getRight(), tab().getWidth() - 8 - 10);
    EXPECT_LT (control<FilledToggleButton> ("Latch").getRight(), panic.getX());
}

TEST_F (StandaloneSettingsTab, TheStandaloneAppHasTempoAndNoAutoplay)
{
    EXPECT_EQ (tab().getControl ("Autoplay"), nullptr);
    auto& tempo = control<StepperControl> ("Tempo");
    EXPECT_EQ (tempo.getValue(), processor->getInternalBpm());
    EXPECT_EQ (tempo.getValueText(), juce::String (juce::roundToInt (processor->getInternalBpm())));
}

TEST_F (StandaloneSettingsTab, PlusAtTheTopOfTheTempoRangeChangesAndPostsNothing)
{
    auto& tempo = control<StepperControl> ("Tempo");
    tempo.setValue (300.0, true);
    const auto before = infoText();
    click (tempo.getIncrementButton());
    EXPECT_EQ (processor->getInternalBpm(), 300.0);
    EXPECT_EQ (infoText(), before);

    tempo.setValue (299.0, true);
    click (tempo.getIncrementButton());
    EXPECT_EQ (processor->getInternalBpm(), 300.0);
    EXPECT_TRUE (infoText().startsWith ("Tempo: 300 BPM")) << infoText();
}

TEST_F (SettingsTabs, ThemeCyclesLightDarkLightWithItsMessage)
{
    setParameter (ParamIds::theme, 0.0f);
    ASSERT_TRUE (pumpUntil ([&] { return ! ThemePalette::of (*editor).isDark; }, 1000));

    click (control<juce::TextButton> ("Theme"));
    EXPECT_EQ (processor->getEditorContext().song.intValue (ParamIds::theme), 1);
    EXPECT_TRUE (ThemePalette::of (*editor).isDark);
    EXPECT_EQ (themeButtonText(), "Dark");
    EXPECT_TRUE (infoText().startsWith ("Theme: Dark")) << infoText();
    EXPECT_EQ (editor->getPwkLookAndFeel().findColour (juce::Label::textColourId), ThemePalette::dark().text);

    click (control<juce::TextButton> ("Theme"));
    EXPECT_FALSE (ThemePalette::of (*editor).isDark);
    EXPECT_EQ (themeButtonText(), "Light");
    EXPECT_TRUE (infoText().startsWith ("Theme: Light")) << infoText();
}

// Automation reaches the window from the host's audio thread.
TEST_F (SettingsTabs, AThemeChangeFromTheHostSwitchesColoursAndTextWithoutAMessage)
{
    const auto before = infoText();
    const auto wasDark = ThemePalette::of (*editor).isDark;
    std::thread ([&] { setParameter (ParamIds::theme, wasDark ? 0.0f : 1.0f); }).join();
    pumpUntil ([&] { return ThemePalette::of (*editor).isDark != wasDark; });

    EXPECT_NE (ThemePalette::of (*editor).isDark, wasDark);
    EXPECT_EQ (themeButtonText(), wasDark ? "Light" : "Dark");
    EXPECT_EQ (editor->getPwkLookAndFeel().findColour (juce::Label::textColourId), ThemePalette::of (*editor).text);
    EXPECT_EQ (infoText(), before);
}

TEST_F (SettingsTabs, TogglesAndBoxesWriteTheirParametersAndSaySo)
{
    click (control<FilledToggleButton> ("Latch"));
    EXPECT_TRUE (processor->getEditorContext().song.boolValue (ParamIds::latch));
    EXPECT_TRUE (infoText().startsWith ("Latch: On - Holds the last chord")) << infoText();

    click (control<FilledToggleButton> ("Tie Notes"));
    EXPECT_TRUE (infoText().startsWith (processor->getEditorContext().song.boolValue (ParamIds::arpTies) ? "Tie Notes: On" : "Tie Notes: Off"));

    auto& channel = control<juce::ComboBox> ("MIDI Channel");
    channel.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (processor->getEditorContext().song.intValue (ParamIds::midiChannel), 2);
    EXPECT_TRUE (infoText().startsWith ("MIDI Channel: 2 - ")) << infoText();

    control<juce::ComboBox> ("Transpose").setSelectedId (2, juce::sendNotificationSync);
    EXPECT_TRUE (infoText().startsWith ("Transpose: +1 oct")) << infoText();
}

TEST_F (SettingsTabs, KnobsShowTheirParametersTexts)
{
    struct Case
    {
        const char* caption;
        double value;
        const char* text;
    };

    for (const auto& c : { Case { "Character", 0.5, "50%" }, Case { "Cutoff", 920.0, "920 Hz" },
                           Case { "Env Amt", 0.4, "40%" }, Case { "Decay", 0.15, "0.15 s" }, Case { "Space", 0.3, "30%" } })
        EXPECT_EQ (control<juce::Slider> (c.caption).getTextFromValue (c.value), c.text) << c.caption;

    auto& cutoff = control<juce::Slider> ("Cutoff");
    const auto centre = cutoff.getLocalBounds().toFloat().getCentre();
    press (cutoff, centre);
    drag (cutoff, centre - juce::Point<float> (0.0f, 30.0f));
    release (cutoff, centre - juce::Point<float> (0.0f, 30.0f));

    EXPECT_GT (processor->getEditorContext().song.plainValue (ParamIds::synthCutoff), 920.0f);
    EXPECT_TRUE (infoText().startsWith ("Cutoff: " + cutoff.getTextFromValue (cutoff.getValue()) + " - ")) << infoText();
    EXPECT_TRUE (infoText().contains (" Hz - "));
}

TEST_F (SettingsTabs, PanicEndsEveryNoteInTheNextBlock)
{
    click (control<juce::TextButton> ("Hung Notes"));
    EXPECT_TRUE (processor->getEditorContext().requests.panic.load());
    EXPECT_TRUE (infoText().startsWith ("Panic - Sends an all-notes-off")) << infoText();

    juce::AudioBuffer<float> audio (2, blockSize);
    juce::MidiBuffer midi;
    processor->processBlock (audio, midi);

    auto allNotesOff = 0;

    for (const auto metadata : midi)
        if (metadata.getMessage().isAllNotesOff())
            ++allNotesOff;

    EXPECT_EQ (allNotesOff, 1);
    EXPECT_FALSE (processor->getEditorContext().requests.panic.load());
}
