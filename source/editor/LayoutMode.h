#pragma once

#include <juce_core/juce_core.h>

// How the window is laid out, chosen once when the standalone app starts.
// The desktop: the logical layout shown scaled to the window. A touch
// screen, phone or tablet: the window is the screen, the header in rows,
// the tab page one column scrolled under it and a taller info bar, all in a
// narrow logical width, so controls are as large as a finger. A tablet's
// column is wider than a phone's, its controls no larger.
struct LayoutMode
{
    enum class Kind
    {
        desktop,
        tablet,
        phone
    };

    Kind kind = Kind::desktop;
    // In pixels; empty on the desktop.
    int screenWidth = 0, screenHeight = 0;

    // The view's logical width on a phone, and at most on a tablet: just
    // narrow enough for the screens' one-column arrangement.
    static constexpr int phoneViewWidth = 400;
    static constexpr int widestColumnViewWidth = 599;

    // From "phone", "tablet" (anything else is the desktop) and a screen
    // size "<width>x<height>" in pixels, else the kind's usual one.
    static LayoutMode parse (const juce::String& kindName, const juce::String& screen);

    bool isTouch() const noexcept { return kind != Kind::desktop; }
    bool isPhone() const noexcept { return kind == Kind::phone; }
    // The view's logical width on a touch screen: a phone's, or on a wider
    // screen as wide as keeps a phone's scale (its controls 44 pixels).
    int touchViewWidth() const noexcept;
    juce::String getName() const;
};
