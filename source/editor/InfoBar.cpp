#include "editor/InfoBar.h"

#include "editor/InfoDescriptions.h"
#include "editor/theme/Card.h"
#include "editor/theme/Metrics.h"
#include "editor/theme/PwkLookAndFeel.h"
#include "editor/theme/TextWidth.h"

InfoBar::InfoBar()
{
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFont (PwkLookAndFeel::uiFont (Metrics::textHeight));
    label.setInterceptsMouseClicks (false, false);
    label.setAccessible (true);
    label.setTitle ("Info");
    addAndMakeVisible (label);

    message = welcomeText;
    shownAt = now();
    label.setText (message, juce::dontSendNotification);
    applyTheme();
}

void InfoBar::showMessage (const juce::String& text, const juce::String& key)
{
    const auto description = describe (key);
    message = description.isNotEmpty() ? text + " - " + description : text;
    shownAt = now();
    label.setText (message, juce::dontSendNotification);
    layOut();
}

void InfoBar::expire()
{
    if (message.isNotEmpty())
    {
        if (now() - shownAt < messageLifetimeMs)
            return;

        message.clear();
    }

    if (label.getText().isNotEmpty())
    {
        label.setText ({}, juce::dontSendNotification);
        layOut();
    }
}

void InfoBar::applyTheme()
{
    label.setColour (juce::Label::textColourId, ThemePalette::of (*this).secondaryText());
    repaint();
}

void InfoBar::paint (juce::Graphics& g)
{
    paintCard (g, card.toFloat(), ThemePalette::of (*this));
}

void InfoBar::resized() { layOut(); }

void InfoBar::setRightRoom (int room)
{
    if (std::exchange (rightRoom, juce::jmax (0, room)) != rightRoom)
        layOut();
}

void InfoBar::layOut()
{
    // A line of text in the desktop's card has 8 above and below it; more
    // lines keep that margin in a card grown into the bar's own margins.
    constexpr int outerMargin = 8, narrowOuterMargin = 2, textInset = 8, lineMargin = 8;
    const auto bar = getLocalBounds().withTrimmedRight (rightRoom);
    const auto oneLineCard = bar.reduced (outerMargin);
    const auto font = label.getFont();
    const auto room = (float) oneLineCard.getWidth() - 2.0f * (float) textInset;
    // As the look and feel fits a line: its smallest font, squeezed.
    const auto oneLine = textWidth (font.withHeight (font.getHeight() * PwkLookAndFeel::smallestFontRatio), label.getText().trim())
                             * PwkLookAndFeel::minimumTextScale
                         <= room;

    if (oneLine)
    {
        card = oneLineCard;
        label.setBounds (card.reduced (textInset, 0));
    }
    else
    {
        card = bar.reduced (outerMargin, narrowOuterMargin);
        label.setBounds (card.reduced (textInset, lineMargin));
    }

    repaint();
}
