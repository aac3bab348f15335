#include "EditorFixture.h"

#include "editor/InfoDescriptions.h"
#include "editor/theme/TextWidth.h"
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
                flushMessages();
                drawn.clear();
                editor->createComponentSnapshot (editor->getLocalBounds());

                for (const auto& [text, fit] : drawn)
                {
                    EXPECT_GE (fit.horizontalScale, PwkLookAndFeel::minimumTextScale)
                        << screen << ": \"" << text << "\", theme " << theme << " at " << scale;
                    EXPECT_FALSE (fit.cut) << screen << ": \"" << text << "\" cut short, theme " << theme << " at " << scale;
                }

                // The header's notes and every menu's choice read whole and
                // unsqueezed, in a font at most a little smaller.
                for (const auto& text : neverSqueezed())
                {
                    if (drawn.count (text) == 0)
                        continue;

                    EXPECT_EQ (drawn[text].horizontalScale, 1.0f) << screen << ": \"" << text << "\" squeezed, theme " << theme << " at " << scale;
                    EXPECT_GE (drawn[text].fontHeight, 15.0f * PwkLookAndFeel::smallestFontRatio - 0.01f) << screen << ": \"" << text << "\"";
                }
            }
        }
    }

    // The longest line the header shows: six notes, each with an
    // accidental, from a 9th chord with a bass note on F# pentatonic major.
    juce::String holdASixNoteChord()
    {
        setParameter (ParamIds::arpEnabled, 0.0f);
        setParameter (ParamIds::root, 7.0f);
        setParameter (ParamIds::scale, 11.0f);
        setParameter (ParamIds::arpChordType, 8.0f);
        setParameter (ParamIds::arpAddBass, 1.0f);
        holdNotes ({ 66 });
        const auto chord = juce::String ("Playing: F#3 F#4 A#4 D#5 F#5 G#5");
        EXPECT_TRUE (pumpUntil ([&] {
            processor->refreshPreview();
            playBlocks (1);
            return header().statusLabel.getText() == chord;
        })) << header().statusLabel.getText();
        return chord;
    }

    // The status line and the texts the menus of the window show now.
    juce::StringArray neverSqueezed()
    {
        juce::StringArray texts { header().statusLabel.getText() };
        collectMenuTexts (*editor, texts);
        return texts;
    }

    static void collectMenuTexts (juce::Component& parent, juce::StringArray& texts)
    {
        for (auto* child : parent.getChildren())
        {
            if (auto* box = dynamic_cast<juce::ComboBox*> (child); box != nullptr && box->isShowing())
                texts.add (box->getText());

            collectMenuTexts (*child, texts);
        }
    }

    static float widthOf (const juce::String& text) { return textWidth (PwkLookAndFeel::uiFont (15.0f), text); }

    // The header names the longest preset and scale names.
    void showTheLongestNames()
    {
        auto& box = header().presets.presetBox;
        auto longest = 0;

        for (int i = 0; i < box.getNumItems(); ++i)
            if (widthOf (box.getItemText (i)) > widthOf (box.getItemText (longest)))
                longest = i;

        box.setSelectedItemIndex (longest, juce::dontSendNotification);
        header().scaleMenu.setSelectedId (10, juce::dontSendNotification); // "Phrygian Dominant"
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
    view().closePresetPanel (-1);
    flushMessages();

    showTheLongestNames();
    drawEveryLook ("header with the longest names");
    EXPECT_TRUE (drawn.count ("SCENE - Wellington")) << header().presets.presetBox.getText();
    EXPECT_TRUE (drawn.count ("Phrygian Dominant"));
}

TEST_F (StandaloneTextFit, TheHeaderShowsASixNoteChordBesidePlay)
{
    ASSERT_NE (header().playButton, nullptr);
    const auto chord = holdASixNoteChord();
    drawEveryLook ("standalone Arp tab");
    EXPECT_TRUE (drawn.count (chord));
    showTheLongestNames();
    drawEveryLook ("standalone header with the longest names");
}

// A message of several lines keeps the inner margin a single line has, on
// the desktop and on a phone.
TEST_F (TextFit, InfoMessagesOfSeveralLinesKeepOneLinesMargin)
{
    view().getInfoBar().now = [] { return (juce::int64) 0; };
    auto& info = view().getInfoBar();

    const auto marginsOf = [&] (const juce::String& text) {
        drawn.clear();
        editor->createComponentSnapshot (editor->getLocalBounds());
        const auto card = info.getCardBounds(), area = info.getTextBounds();
        EXPECT_TRUE (drawn.count (text)) << text;
        const auto& fit = drawn[text];
        EXPECT_FALSE (fit.cut) << text;
        const auto block = (float) fit.lines * fit.fontHeight;
        const auto top = (float) (area.getY() - card.getY()) + ((float) area.getHeight() - block) / 2.0f;
        const auto bottom = (float) (card.getBottom() - area.getBottom()) + ((float) area.getHeight() - block) / 2.0f;
        EXPECT_TRUE (card.getY() >= 0 && card.getBottom() <= info.getHeight()) << text;
        return std::pair { juce::jmin (top, bottom), fit.lines };
    };

    for (const auto* layout : { "desktop", "phone" })
    {
        if (juce::String (layout) == "phone")
        {
            editor->setLayoutMode (LayoutMode::parse ("phone", {}));
            flushMessages();
        }

        view().showMessage ("Latch: On", {});
        const auto [oneLineMargin, oneLine] = marginsOf ("Latch: On");
        ASSERT_EQ (oneLine, 1) << layout;

        view().showMessage ("Autoplay: On", "autoplay");
        const auto [margin, lines] = marginsOf (info.getShownText());
        EXPECT_GE (lines, 2) << layout;
        EXPECT_GE (margin, juce::jmin (oneLineMargin, 8.0f) - 0.5f) << layout << ": " << lines << " lines";
    }
}
