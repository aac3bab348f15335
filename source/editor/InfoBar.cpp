#include "editor/InfoBar.h"

#include "editor/InfoDescriptions.h"
#include "editor/theme/Card.h"
#include "editor/theme/PwkLookAndFeel.h"

InfoBar::InfoBar()
{
    label.setJustificationType (juce::Justification::centredLeft);
    label.setFont (PwkLookAndFeel::uiFont (15.0f));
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
        label.setText ({}, juce::dontSendNotification);
}

void InfoBar::applyTheme()
{
    label.setColour (juce::Label::textColourId, ThemePalette::of (*this).text.withAlpha (0.85f));
    repaint();
}

void InfoBar::paint (juce::Graphics& g)
{
    paintCard (g, { 8.0f, 8.0f, (float) getWidth() - 16.0f, (float) getHeight() - 16.0f }, ThemePalette::of (*this));
}

void InfoBar::resized()
{
    label.setBounds (16, 8, getWidth() - 32, getHeight() - 16);
}
