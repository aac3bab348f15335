#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The footer strip: one feedback message with the description of its key,
// shown for three seconds. Message thread.
class InfoBar final : public juce::Component
{
public:
    static constexpr const char* welcomeText = "Welcome to Pondwalker. Let's have some fun!";
    static constexpr juce::int64 messageLifetimeMs = 3000;

    InfoBar();

    // Shows text, followed by " - " and the key's description when it has one.
    void showMessage (const juce::String& text, const juce::String& key);

    // The timer's expiry step: clears a message three seconds after it was shown.
    void expire();

    juce::String getShownText() const { return label.getText(); }
    // The card around the text: taller, into the bar's margins, while the
    // text takes more than one line, so every line keeps one line's inner
    // margin.
    juce::Rectangle<int> getCardBounds() const noexcept { return card; }
    juce::Rectangle<int> getTextBounds() const { return label.getBounds(); }

    // Keeps the card's right end this far further in: the window's resize
    // corner sits there.
    void setRightRoom (int room);
    const juce::String& getMessage() const noexcept { return message; }

    void applyTheme();
    void paint (juce::Graphics&) override;
    void resized() override;

    // Milliseconds since the epoch; tests replace it to step through expiry.
    std::function<juce::int64()> now = [] { return juce::Time::currentTimeMillis(); };

private:
    void layOut();

    juce::Label label;
    juce::Rectangle<int> card;
    int rightRoom = 0;
    juce::String message;
    juce::int64 shownAt = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InfoBar)
};
