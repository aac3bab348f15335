#pragma once

#include "editor/theme/ThemePalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The one look and feel of the window, holding the window's palette. Stock
// widgets take the palette through colour ids set by applyPalette; the
// overrides draw the rounded, flat style.
// Component properties it reads (absent means false): "showArrow" and
// "rowLabelFont" on a ComboBox, "dangerMode" on a Slider.
class PwkLookAndFeel final : public juce::LookAndFeel_V4
{
public:
    // Chosen by name so text renders the same on every machine; the install
    // step brings the font package.
    static constexpr const char* uiTypefaceName = "DejaVu Sans";

    PwkLookAndFeel();

    // The default typeface at the given height.
    static juce::Font uiFont (float height, int styleFlags = juce::Font::plain);

    // The palette lives as long as the program (one of ThemePalette's own).
    void applyPalette (const ThemePalette& palette);
    const ThemePalette& getPalette() const noexcept { return *palette; }

    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    juce::Font getPopupMenuFont() override;
    juce::Font getTabButtonFont (juce::TabBarButton&, float height) override;
    juce::Font getLabelFont (juce::Label&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;

    // The narrowest text is drawn: below this it reads as squeezed, so a
    // smaller font, a second line or an ellipsis takes over.
    static constexpr float minimumTextScale = 0.9f;
    static constexpr float smallestFontRatio = 0.85f;

    // One piece of text drawn through drawFittingText.
    struct DrawnText
    {
        juce::String text;
        float horizontalScale = 1.0f;
        float fontHeight = 0.0f;
        int lines = 1;
        bool cut = false; // ended with an ellipsis
    };

    // Told of every label and button text drawn; lets tests read back how
    // text was fitted.
    std::function<void (const DrawnText&)> onTextDrawn;

    // Draws text in the area on at most maxLines lines: squeezed to no less than minimumTextScale of its
    // width, else in a font down to smallestFontRatio of its height, else
    // wrapped when lines allow, else cut short with an ellipsis.
    void drawFittingText (juce::Graphics&, const juce::String& text, juce::Rectangle<int> area,
                          juce::Justification justification, const juce::Font& font, juce::Colour colour,
                          int maxLines, float minimumScale = minimumTextScale);

    void drawLabel (juce::Graphics&, juce::Label&) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;
    void drawToggleButton (juce::Graphics&, juce::ToggleButton&, bool shouldDrawButtonAsHighlighted,
                           bool shouldDrawButtonAsDown) override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;
    juce::Component* getParentComponentForMenuOptions (const juce::PopupMenu::Options&) override;

    void drawTextEditorOutline (juce::Graphics&, int width, int height, juce::TextEditor&) override;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // A slider taller than the desktop's is sized for a finger: so is its thumb.
    int getSliderThumbRadius (juce::Slider&) override;

    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int) override {}

private:
    const ThemePalette* palette = &ThemePalette::light();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PwkLookAndFeel)
};
