#include "editor/theme/PwkLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
juce::Image render (juce::Component& component, int width, int height)
{
    component.setSize (width, height);
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    component.paintEntireComponent (g, true);
    return image;
}

class LookAndFeelDrawing : public testing::Test
{
protected:
    void SetUp() override { juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel); }
    void TearDown() override { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); }

    PwkLookAndFeel lookAndFeel;
};
} // namespace

TEST_F (LookAndFeelDrawing, ADisabledTextButtonIsDrawnAtHalfOpacity)
{
    juce::TextButton button;
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::red);

    EXPECT_EQ (render (button, 80, 28).getPixelAt (40, 5).getAlpha(), 255);
    button.setEnabled (false);
    EXPECT_NEAR (render (button, 80, 28).getPixelAt (40, 5).getAlpha(), 128, 2);
}

TEST_F (LookAndFeelDrawing, ADisabledTextEditorHasNoOutline)
{
    juce::TextEditor editor;
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::red);

    EXPECT_EQ (render (editor, 100, 30).getPixelAt (0, 15), juce::Colours::red);
    editor.setEnabled (false);
    EXPECT_EQ (render (editor, 100, 30).getPixelAt (0, 15).getAlpha(), 0);
}

TEST_F (LookAndFeelDrawing, AComboBoxIsSquareOnlyInsideAChoiceProperty)
{
    juce::ComboBox alone;
    alone.setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);
    EXPECT_EQ (render (alone, 120, 26).getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";

    juce::Value value (juce::var (0));
    juce::ChoicePropertyComponent property (value, "Mode", { "A", "B" }, { 0, 1 });
    property.setSize (300, 26);
    property.resized();
    auto* boxInside = dynamic_cast<juce::ComboBox*> (property.getChildComponent (0));
    ASSERT_NE (boxInside, nullptr);
    boxInside->setColour (juce::ComboBox::backgroundColourId, juce::Colours::red);
    EXPECT_GT (render (*boxInside, 120, 26).getPixelAt (0, 0).getAlpha(), 200) << "square corner";
}

// Every window makes a look and feel of its own: making one keeps the
// typefaces the windows already open have loaded, and plain fonts still
// take the UI typeface.
TEST (LookAndFeelFonts, AnotherWindowsLookAndFeelKeepsTheLoadedTypefaces)
{
    PwkLookAndFeel first;
    const auto loaded = PwkLookAndFeel::uiFont (14.0f).getTypefacePtr();

    PwkLookAndFeel second;
    EXPECT_EQ (PwkLookAndFeel::uiFont (14.0f).getTypefacePtr(), loaded);

    juce::Label plain;
    EXPECT_EQ (plain.getFont().getTypefacePtr()->getName(), PwkLookAndFeel::uiTypefaceName);
}
