#pragma once

#include "editor/theme/ThemePalette.h"

#include <juce_gui_basics/juce_gui_basics.h>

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

    int getTabButtonBestWidth (juce::TabBarButton&, int tabDepth) override;
    void drawTabButton (juce::TabBarButton&, juce::Graphics&, bool isMouseOver, bool isMouseDown) override;
    void drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int) override {}

    static constexpr juce::uint32 dangerRed = 0xffe04848;

private:
    const ThemePalette* palette = &ThemePalette::light();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PwkLookAndFeel)
};
