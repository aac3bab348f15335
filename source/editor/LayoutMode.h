#pragma once

#include <juce_core/juce_core.h>

// How the window is laid out, chosen once when the standalone app starts.
// The desktop: the logical layout shown scaled to the window. A tablet: the
// window is the screen, the logical layout scaled to it as large as it
// fits, the tab page taking any extra height. A phone, narrow and upright:
// the header in rows, the tab page scrolled under it and a taller info bar,
// all in a narrow logical width, so controls are as large as a finger.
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

    // The view's logical width on a phone.
    static constexpr int phoneViewWidth = 400;

    // From "phone", "tablet" (anything else is the desktop) and a screen
    // size "<width>x<height>" in pixels, else the kind's usual one.
    static LayoutMode parse (const juce::String& kindName, const juce::String& screen);

    bool isTouch() const noexcept { return kind != Kind::desktop; }
    bool isPhone() const noexcept { return kind == Kind::phone; }
    juce::String getName() const;
};
