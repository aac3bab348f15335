#include "EditorFixture.h"

#include "editor/InfoDescriptions.h"
#include "model/ParameterIds.h"

#include <map>

namespace
{
// Every screen drawn in both themes at 100 % and 150 %, with what the look
// and feel reports of each label and button text it fitted.
class TextFit : public EditorFixture
{
protected:
    void SetUp() override
    {
        EditorFixture::SetUp();
        editor->getPwkLookAndFeel().onTextDrawn = [this] (const PwkLookAndFeel::DrawnText& text) {
            drawn[text.text] = text;
        };
    }

    void TearDown() override
    {
        editor->getPwkLookAndFeel().onTextDrawn = nullptr;
        EditorFixture::TearDown();
    }

    void showTheme (int themeIndex)
    {
        setParameter (ParamIds::theme, (float) themeIndex);
        editor->applyTheme();
    }

    // Draws the window in every look and checks each text: never squeezed
    // below 0.9 of its width, never cut short.
    void drawEveryLook (const char* screen)
    {
        for (const auto theme : { 0, 1 })
        {
            for (const auto scale : { 1.0, 1.5 })
            {
                showTheme (theme);
                editor->setSize (juce::roundToInt (PondwalkerAudioProcessorEditor::baseWidth * scale),
                                 juce::roundToInt (editor->getBaseHeight() * scale));
                pump (30);
                drawn.clear();
                editor->createComponentSnapshot (editor->getLocalBounds());

                for (const auto& [text, fit] : drawn)
                {
                    EXPECT_GE (fit.horizontalScale, PwkLookAndFeel::minimumTextScale)
                        << screen << ": \"" << text << "\", theme " << theme << " at " << scale;
                    EXPECT_FALSE (fit.cut) << screen << ": \"" << text << "\" cut short, theme " << theme << " at " << scale;
                }
            }
        }
    }

    // The longest line the header shows: an 11th chord on C minor.
    juce::String holdASixNoteChord()
    {
        setParameter (ParamIds::arpEnabled, 0.0f);
        setParameter (ParamIds::root, 1.0f);
        setParameter (ParamIds::scale, 1.0f);
        setParameter (ParamIds::arpChordType, 9.0f);
        holdNotes ({ 60 });
        const auto chord = juce::String ("Playing: C4 D#4 G4 A#4 D5 F5");
        EXPECT_TRUE (pumpUntil ([&] {
            processor->refreshPreview();
            playBlocks (1);
            return header().statusLabel.getText() == chord;
        })) << header().statusLabel.getText();
        return chord;
    }

    std::map<juce::String, PwkLookAndFeel::DrawnText> drawn;
};

// The standalone app's header also holds the Play button.
class StandaloneTextFit : public TextFit
{
protected:
    void SetUp() override
    {
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        TextFit::SetUp();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    }

    void TearDown() override
    {
        TextFit::TearDown();
        juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Undefined;
    }
};
} // namespace

TEST_F (TextFit, EveryScreenShowsItsTextWholeAndUnsqueezed)
{
    // The longest the header and the info bar show: a six-note chord and
    // the longest description.
    const auto chord = holdASixNoteChord();
    view().getInfoBar().now = [] { return (juce::int64) 0; };
    view().showMessage ("Autoplay: On", "autoplay");
    const auto message = view().getInfoBar().getShownText();

    drawEveryLook ("Arp tab");
    ASSERT_TRUE (drawn.count (chord));
    EXPECT_EQ (drawn[chord].lines, 1) << "the plug-in's header has room for one line";
    ASSERT_TRUE (drawn.count (message));
    EXPECT_FALSE (drawn[message].cut);

    setParameter (ParamIds::arpComplex, 1.0f);
    ASSERT_TRUE (pumpUntil ([&] { return editor->getBaseHeight() == PondwalkerAudioProcessorEditor::expandedHeight; }));
    drawEveryLook ("Arp tab with the extra rows");
    EXPECT_TRUE (drawn.count ("Match Chord Type"));

    for (const auto tab : { 1, 2 })
    {
        view().getTabs().setCurrentTabIndex (tab);
        drawEveryLook (view().getTabs().getTabNames()[tab].toRawUTF8());
    }

    view().getTabs().setCurrentTabIndex (0);
    view().openScaleEditor();
    drawEveryLook ("scale editor");
    view().closeScaleEditor();

    view().openPresetPanel();
    drawEveryLook ("preset panel");
}

TEST_F (StandaloneTextFit, TheHeaderShowsASixNoteChordBesidePlay)
{
    ASSERT_NE (header().playButton, nullptr);
    const auto chord = holdASixNoteChord();
    drawEveryLook ("standalone Arp tab");
    EXPECT_TRUE (drawn.count (chord));
}
