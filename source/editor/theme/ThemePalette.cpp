#include "editor/theme/ThemePalette.h"

#include "editor/theme/PwkLookAndFeel.h"

namespace
{
ThemePalette makeDark()
{
    ThemePalette p;
    p.isDark = true;
    p.background = juce::Colour (0xff323e44);
    p.panel = juce::Colour (0xff202036);
    p.border = juce::Colour (0xff404060);
    p.outline = juce::Colour (0xff555577);
    p.control = juce::Colour (0xff3a3a5c);
    p.inset = juce::Colour (0xff2a2a44);
    p.litText = juce::Colour (0xd9000000);
    p.accent = juce::Colour (0xff00d4ff);
    p.text = juce::Colour (0xffc8c8d8);
    p.green = juce::Colour (0xff7ed957);
    p.purple = juce::Colour (0xffb87bff);
    p.yellow = juce::Colour (0xffffd84a);
    p.blue = juce::Colour (0xff4f9bff);
    p.orange = juce::Colour (0xffff8c4a);
    p.danger = juce::Colour (0xffe04848);
    p.cellEdge = juce::Colours::black;
    p.menuHighlightText = juce::Colours::black;
    p.flagText = juce::Colours::white;
    p.rollFirstBass = juce::Colours::black;
    p.rollOtherBass = juce::Colour (85, 85, 85);
    p.rollOctaves = { juce::Colour (0xff486ebc), juce::Colour (0xff6286ce), juce::Colour (0xff7c9edc),
                      juce::Colour (0xff96b8ea), juce::Colour (0xffb0cef4), juce::Colour (0xffcce2fa),
                      juce::Colour (0xffe6f2ff) };
    return p;
}

ThemePalette makeLight()
{
    auto p = makeDark();
    p.isDark = false;
    p.background = juce::Colour (0xffffffff);
    p.panel = juce::Colour (0xffffffff);
    p.border = juce::Colour (0xffa8b8d4);
    p.outline = juce::Colour (0xff7090b8);
    p.control = juce::Colour (0xffffffff);
    p.inset = juce::Colour (0xffe6ecf5);
    p.accent = juce::Colour (0xff2070d0);
    p.text = juce::Colour (0xff1f3a5c);
    p.menuHighlightText = juce::Colours::white;
    p.rollOctaves = { juce::Colour (0xff325aa2), juce::Colour (0xff4e78bc), juce::Colour (0xff6a94d2),
                      juce::Colour (0xff86b0e4), juce::Colour (0xffa0c8f0), juce::Colour (0xffb8daf6),
                      juce::Colour (0xffcee8fa) };
    return p;
}
} // namespace

const ThemePalette& ThemePalette::dark() noexcept
{
    static const ThemePalette palette = makeDark();
    return palette;
}

const ThemePalette& ThemePalette::light() noexcept
{
    static const ThemePalette palette = makeLight();
    return palette;
}

const ThemePalette& ThemePalette::of (const juce::Component& component) noexcept
{
    if (auto* lookAndFeel = dynamic_cast<const PwkLookAndFeel*> (&component.getLookAndFeel()))
        return lookAndFeel->getPalette();

    return light();
}

const ThemePalette& ThemePalette::forThemeIndex (int index) noexcept { return index == 1 ? dark() : light(); }

juce::Colour ThemePalette::labelText() const noexcept { return text.withAlpha (0.8f); }

juce::Colour ThemePalette::secondaryText() const noexcept { return text.withAlpha (0.85f); }

juce::Colour ThemePalette::hintText() const noexcept { return text.withAlpha (0.6f); }

juce::Colour ThemePalette::highlight() const noexcept { return accent.withAlpha (0.35f); }

juce::Colour ThemePalette::cellOutline (bool isActive) const noexcept { return cellEdge.withAlpha (isActive ? 0.4f : 0.2f); }

juce::Colour ThemePalette::pressed (juce::Colour fill) noexcept { return fill.darker (0.3f); }

juce::Colour ThemePalette::hovered (juce::Colour fill) noexcept { return fill.brighter (0.1f); }

juce::Colour ThemePalette::inactive (juce::Colour fill) noexcept
{
    return fill.withMultipliedSaturation (0.25f).withMultipliedAlpha (0.45f);
}

float ThemePalette::enabledAlpha (bool isEnabled) noexcept { return isEnabled ? 1.0f : 0.5f; }
