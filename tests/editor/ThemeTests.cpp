#include "EditorFixture.h"

#include "model/ParameterIds.h"

namespace
{
class Themes : public EditorFixture
{
protected:
    void switchTo (int themeIndex)
    {
        setParameter (ParamIds::theme, (float) themeIndex);
        ThemePalette::setCurrent (ThemePalette::forThemeIndex (themeIndex));
        editor->applyTheme();
    }

    // A pixel of the window at logical coordinates of the main view.
    juce::Colour pixelAt (juce::Image& image, int x, int y)
    {
        const auto p = editor->getLocalPoint (&view(), juce::Point<int> (x, y));
        return image.getPixelAt (p.x, p.y);
    }
};
} // namespace

TEST_F (Themes, SwitchingRecoloursHeaderTabsFooterAndMenusWithoutReopening)
{
    for (const auto themeIndex : { 1, 0, 1 })
    {
        switchTo (themeIndex);
        const auto& p = ThemePalette::current();
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());

        EXPECT_EQ (pixelAt (image, 100, 28), p.panel) << "header card, theme " << themeIndex;
        EXPECT_EQ (pixelAt (image, 700, 726), p.panel) << "footer card";
        EXPECT_EQ (pixelAt (image, 14, 71), p.panel) << "front tab";
        EXPECT_EQ (pixelAt (image, 400, 139), p.background) << "tab page, between the Arp tab's cards";
        EXPECT_EQ (image.getPixelAt (2, 300), p.background) << "band beside the view";

        EXPECT_EQ (header().statusLabel.findColour (juce::Label::textColourId), p.accent);
        EXPECT_EQ (header().rootLabel.findColour (juce::Label::textColourId), p.text.withAlpha (0.85f));

        auto& lf = editor->getPwkLookAndFeel();
        EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedBackgroundColourId), p.accent);
        EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedTextColourId),
                   p.isDark ? juce::Colours::black : juce::Colours::white);
        EXPECT_EQ (header().rootMenu.findColour (juce::ComboBox::backgroundColourId), p.control);
    }
}

TEST_F (Themes, TheWindowOpensInTheThemeOfTheParameter)
{
    const struct
    {
        int index;
        bool dark;
    } cases[] = { { 0, false }, { 1, true } };

    for (const auto& c : cases)
    {
        closeEditor();
        setParameter (ParamIds::theme, (float) c.index);
        openEditor();
        EXPECT_EQ (ThemePalette::current().isDark, c.dark);
    }
}
