#include "editor/LayoutMode.h"

LayoutMode LayoutMode::parse (const juce::String& kindName, const juce::String& screen)
{
    LayoutMode mode;
    const auto name = kindName.trim().toLowerCase();

    if (name == "phone")
        mode = { Kind::phone, 720, 1520 };
    else if (name == "tablet")
        mode = { Kind::tablet, 1200, 1600 };
    else
        return mode;

    const auto sides = juce::StringArray::fromTokens (screen.toLowerCase(), "x", {});

    if (sides.size() == 2 && sides[0].trim().containsOnly ("0123456789") && sides[1].trim().containsOnly ("0123456789"))
    {
        const auto width = sides[0].getIntValue(), height = sides[1].getIntValue();

        // Sizes no screen has keep the usual one.
        if (width >= 240 && height >= 320 && width <= 8192 && height <= 8192)
        {
            mode.screenWidth = width;
            mode.screenHeight = height;
        }
    }

    return mode;
}

juce::String LayoutMode::getName() const
{
    switch (kind)
    {
        case Kind::phone:
            return "phone";
        case Kind::tablet:
            return "tablet";
        case Kind::desktop:
            break;
    }

    return "desktop";
}

int LayoutMode::touchViewWidth() const noexcept
{
    // The phone's 720 pixels over its 400 logical units and the window's
    // 24 units of margin.
    constexpr double phoneScale = 720.0 / 424.0;
    const auto fitting = (int) (screenWidth / phoneScale) - 24;
    return isPhone() ? phoneViewWidth : juce::jlimit (phoneViewWidth, widestColumnViewWidth, fitting);
}
