#include "editor/theme/PwkLookAndFeel.h"

#include "editor/theme/Metrics.h"
#include "editor/theme/TextWidth.h"

#include <optional>

namespace
{
bool hasFlag (const juce::Component& component, const char* name)
{
    return (bool) component.getProperties().getWithDefault (name, false);
}

bool liesInsideChoiceProperty (const juce::Component& component)
{
    return component.findParentComponentOfClass<juce::ChoicePropertyComponent>() != nullptr;
}

// The text wrapped to the width, or none when it needs more lines or
// height than the area has.
std::optional<juce::TextLayout> wrapped (const juce::String& text, juce::Rectangle<int> area,
                                         juce::Justification justification, const juce::Font& font, int maxLines,
                                         juce::Colour colour)
{
    juce::AttributedString string (text);
    string.setFont (font);
    string.setColour (colour);
    string.setJustification (justification.getOnlyHorizontalFlags());
    string.setWordWrap (juce::AttributedString::byWord);

    juce::TextLayout layout;
    layout.createLayout (string, (float) area.getWidth());

    if (layout.getNumLines() > maxLines || layout.getHeight() > (float) area.getHeight())
        return std::nullopt;

    for (int i = 0; i < layout.getNumLines(); ++i)
        if (layout.getLine (i).getLineBoundsX().getLength() > (float) area.getWidth() + 0.5f)
            return std::nullopt;

    return layout;
}

constexpr int tabGap = 8;
constexpr int tabShapeHeight = 26;
constexpr int tabWidth = 96;
} // namespace

PwkLookAndFeel::PwkLookAndFeel()
{
    // Fonts are resolved through the default look and feel, so plain fonts
    // created anywhere in the window get the same typeface. Only that one is
    // named: naming a typeface empties the process's typeface and glyph
    // caches whenever the name changes, which on this fresh object it always
    // would, and every further window would load its fonts again.
    juce::LookAndFeel::getDefaultLookAndFeel().setDefaultSansSerifTypefaceName (uiTypefaceName);

    applyPalette (*palette);
}

juce::Font PwkLookAndFeel::uiFont (float height, int styleFlags)
{
   #if JUCE_MAJOR_VERSION >= 8
    return juce::Font (juce::FontOptions (uiTypefaceName, height, styleFlags));
   #else
    return juce::Font (uiTypefaceName, height, styleFlags);
   #endif
}

void PwkLookAndFeel::applyPalette (const ThemePalette& p)
{
    palette = &p;
    setColourScheme (p.isDark ? getDarkColourScheme() : getLightColourScheme());

    for (int id : { (int) juce::Label::textColourId, (int) juce::TextButton::textColourOnId,
                    (int) juce::TextButton::textColourOffId, (int) juce::ComboBox::textColourId,
                    (int) juce::ToggleButton::textColourId })
        setColour (id, p.text);

    setColour (juce::ComboBox::outlineColourId, p.outline);
    setColour (juce::TextButton::buttonColourId, p.control);
    setColour (juce::ComboBox::backgroundColourId, p.control);
    setColour (juce::PopupMenu::backgroundColourId, p.panel);
    setColour (juce::PopupMenu::textColourId, p.text);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, p.accent);
    setColour (juce::PopupMenu::highlightedTextColourId, p.menuHighlightText);
}

juce::Font PwkLookAndFeel::getTextButtonFont (juce::TextButton&, int) { return uiFont (Metrics::textHeight); }

juce::Font PwkLookAndFeel::getPopupMenuFont() { return uiFont (Metrics::textHeight); }

juce::Font PwkLookAndFeel::getTabButtonFont (juce::TabBarButton&, float) { return uiFont (Metrics::textHeight); }

juce::Font PwkLookAndFeel::getLabelFont (juce::Label& label)
{
    return uiFont (Metrics::textHeight, label.getFont().getStyleFlags());
}

juce::Font PwkLookAndFeel::getComboBoxFont (juce::ComboBox& box)
{
    return uiFont (hasFlag (box, "rowLabelFont") ? Metrics::smallTextHeight : Metrics::textHeight);
}

void PwkLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour& colour,
                                           bool highlighted, bool down)
{
    const auto area = button.getLocalBounds().toFloat().reduced (0.5f);
    auto base = colour.withMultipliedSaturation (0.9f).withMultipliedAlpha (ThemePalette::enabledAlpha (button.isEnabled()));

    if (down)
        base = base.contrasting (0.2f);
    else if (highlighted)
        base = base.contrasting (0.05f);

    g.setColour (base);
    g.fillRoundedRectangle (area, Metrics::controlCorner);
    g.setColour (button.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (area, Metrics::controlCorner, 1.0f);
}

void PwkLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                   juce::ComboBox& box)
{
    const auto corner = liesInsideChoiceProperty (box) ? 0.0f : Metrics::controlCorner;

    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) width, (float) height, corner);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (0.5f, 0.5f, (float) width - 1.0f, (float) height - 1.0f, corner, 1.0f);

    if (! hasFlag (box, "showArrow"))
        return;

    const auto cx = (float) width - 10.0f;
    const auto cy = (float) height / 2.0f;
    juce::Path chevron;
    chevron.startNewSubPath (cx - 4.0f, cy - 2.0f);
    chevron.lineTo (cx, cy + 2.0f);
    chevron.lineTo (cx + 4.0f, cy - 2.0f);
    g.setColour (box.findColour (juce::ComboBox::textColourId));
    g.strokePath (chevron, juce::PathStrokeType (1.5f));
}

void PwkLookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto arrowRoom = hasFlag (box, "showArrow") ? 20 : 0;
    label.setBounds (1, 1, box.getWidth() - 2 - arrowRoom, box.getHeight() - 2);
    label.setFont (getComboBoxFont (box));
    // A menu's choice reads whole, never squeezed: a smaller font instead.
    label.setMinimumHorizontalScale (1.0f);
}

juce::PopupMenu::Options PwkLookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    return juce::PopupMenu::Options()
        .withTargetComponent (&box)
        .withItemThatMustBeVisible (box.getSelectedId())
        .withMinimumWidth (box.getWidth())
        .withMaximumNumColumns (1)
        .withStandardItemHeight (label.getHeight());
}

juce::Component* PwkLookAndFeel::getParentComponentForMenuOptions (const juce::PopupMenu::Options& options)
{
    if (auto* target = options.getTargetComponent())
    {
        // Inside the window's scaled view when there is one, so the menu
        // scales with the interface; else the target's window.
        juce::Component* scaled = nullptr;

        for (auto* c = target; c != nullptr; c = c->getParentComponent())
            if (c->isTransformed())
                scaled = c;

        return scaled != nullptr ? scaled : target->getTopLevelComponent();
    }

    return options.getParentComponent();
}

void PwkLookAndFeel::drawFittingText (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area,
                                      juce::Justification justification, const juce::Font& font, juce::Colour colour,
                                      int maxLines, float minimumScale)
{
    g.setColour (colour);
    const auto trimmed = text.trim();

    if (trimmed.isEmpty() || area.isEmpty())
        return;

    const auto report = [this, &trimmed] (float scale, float height, int lines, bool cut) {
        if (onTextDrawn != nullptr)
            onTextDrawn ({ trimmed, scale, height, lines, cut });
    };

    const auto room = (float) area.getWidth();
    const auto smallest = font.getHeight() * smallestFontRatio;
    auto fitted = font;

    while (textWidth (fitted, trimmed) * minimumScale > room && fitted.getHeight() > smallest)
        fitted = fitted.withHeight (juce::jmax (smallest, fitted.getHeight() - 0.5f));

    if (const auto width = textWidth (fitted, trimmed); width * minimumScale <= room)
    {
        g.setFont (fitted);
        g.drawFittedText (trimmed, area, justification, 1, minimumScale);
        report (juce::jmin (1.0f, room / width), fitted.getHeight(), 1, false);
        return;
    }

    for (const auto& lineFont : { font, fitted })
    {
        if (maxLines < 2)
            break;

        if (const auto layout = wrapped (trimmed, area, justification, lineFont, maxLines, colour))
        {
            auto box = area.toFloat();

            if (justification.testFlags (juce::Justification::verticallyCentred))
                box = box.withSizeKeepingCentre (box.getWidth(), layout->getHeight());
            else if (justification.testFlags (juce::Justification::bottom))
                box = box.removeFromBottom (layout->getHeight());

            layout->draw (g, box);
            report (1.0f, lineFont.getHeight(), layout->getNumLines(), false);
            return;
        }
    }

    g.setFont (fitted);
    g.drawText (trimmed, area, justification, true);
    report (1.0f, fitted.getHeight(), 1, true);
}

void PwkLookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));
    const auto alpha = label.isEnabled() ? 1.0f : 0.5f;

    if (! label.isBeingEdited())
    {
        const auto font = getLabelFont (label);
        const auto area = getLabelBorderSize (label).subtractedFrom (label.getLocalBounds());
        drawFittingText (g, label.getText(), area, label.getJustificationType(), font,
                         label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha),
                         // Lines of the smallest font it may take.
                         juce::jmax (1, (int) ((float) area.getHeight() / (font.getHeight() * smallestFontRatio))),
                         juce::jmax (minimumTextScale, label.getMinimumHorizontalScale()));
    }

    g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    g.drawRect (label.getLocalBounds());
}

void PwkLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    const auto colourId = button.getToggleState() ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId;

    // The stock insets: clear of the rounded corners.
    const auto yIndent = juce::jmin (4, button.proportionOfHeight (0.3f));
    const auto cornerSize = juce::jmin (button.getHeight(), button.getWidth()) / 2;
    const auto fontHeight = juce::roundToInt (font.getHeight() * 0.6f);
    const auto leftIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnLeft() ? 4 : 2));
    const auto rightIndent = juce::jmin (fontHeight, 2 + cornerSize / (button.isConnectedOnRight() ? 4 : 2));
    auto area = juce::Rectangle<int> (leftIndent, yIndent, button.getWidth() - leftIndent - rightIndent,
                                      button.getHeight() - yIndent * 2);

    // A small button's "<" or "+" needs the corners' room too.
    if (textWidth (font, button.getButtonText()) > (float) area.getWidth())
        area = button.getLocalBounds().reduced (2, yIndent);
    drawFittingText (g, button.getButtonText(), area, juce::Justification::centred, font,
                     button.findColour (colourId).withMultipliedAlpha (ThemePalette::enabledAlpha (button.isEnabled())), 2);
}

void PwkLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                                       bool shouldDrawButtonAsDown)
{
    const auto fontSize = juce::jmin (Metrics::textHeight, (float) button.getHeight() * 0.75f);
    const auto tickWidth = fontSize * 1.1f;

    drawTickBox (g, button, 4.0f, ((float) button.getHeight() - tickWidth) * 0.5f, tickWidth, tickWidth,
                 button.getToggleState(), button.isEnabled(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown);

    const auto area = button.getLocalBounds().withTrimmedLeft (juce::roundToInt (tickWidth) + 10).withTrimmedRight (2);
    drawFittingText (g, button.getButtonText(), area, juce::Justification::centredLeft, uiFont (fontSize),
                     button.findColour (juce::ToggleButton::textColourId).withMultipliedAlpha (ThemePalette::enabledAlpha (button.isEnabled())),
                     juce::jmax (1, (int) ((float) area.getHeight() / fontSize)));
}

void PwkLookAndFeel::drawTextEditorOutline (juce::Graphics& g, int width, int height, juce::TextEditor& editor)
{
    if (! editor.isEnabled())
        return;

    const auto focused = editor.hasKeyboardFocus (true) && ! editor.isReadOnly();
    g.setColour (editor.findColour (focused ? juce::TextEditor::focusedOutlineColourId
                                            : juce::TextEditor::outlineColourId));
    g.drawRect (0, 0, width, height, 1);
}

int PwkLookAndFeel::getSliderThumbRadius (juce::Slider& slider)
{
    const auto depth = slider.isHorizontal() ? slider.getHeight() : slider.getWidth();

    if (slider.isBar() || slider.isRotary() || depth <= Metrics::controlHeight)
        return LookAndFeel_V4::getSliderThumbRadius (slider);

    return depth - 4;
}

void PwkLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                       float startAngle, float endAngle, juce::Slider& slider)
{
    const auto& p = *palette;
    const auto danger = hasFlag (slider, "dangerMode");
    const auto area = juce::Rectangle<int> (x, y, width, height).toFloat().reduced (4.0f);
    const auto r = juce::jmin (area.getWidth(), area.getHeight()) / 2.0f;
    const auto centre = area.getCentre();
    const auto circle = juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (centre);

    g.setColour (p.control);
    g.fillEllipse (circle);
    g.setColour (danger ? p.danger : p.outline);
    g.drawEllipse (circle, danger ? 2.5f : 1.5f);

    const auto angle = startAngle + position * (endAngle - startAngle) - juce::MathConstants<float>::halfPi;
    const auto dot = centre + juce::Point<float> (std::cos (angle), std::sin (angle)) * (0.7f * r);
    const auto dotRadius = 0.22f * r;
    g.setColour (danger ? p.danger : p.accent);
    g.fillEllipse (juce::Rectangle<float> (2.0f * dotRadius, 2.0f * dotRadius).withCentre (dot));
}

int PwkLookAndFeel::getTabButtonBestWidth (juce::TabBarButton& button, int)
{
    const auto last = button.getTabbedButtonBar().getNumTabs() - 1;
    const auto index = button.getIndex();
    return tabWidth + (index == 0 ? tabGap : 0) + (index == last ? tabGap : 0);
}

void PwkLookAndFeel::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver, bool)
{
    const auto& p = *palette;
    const auto first = button.getIndex() == 0;
    const auto last = button.getIndex() == button.getTabbedButtonBar().getNumTabs() - 1;
    const auto height = button.getHeight();
    const auto top = juce::jlimit (0, juce::jmax (0, height - tabShapeHeight),
                                   (int) std::floor ((height - tabShapeHeight + tabGap) / 2.0));
    const auto left = first ? (float) tabGap : 0.0f;
    const auto right = (float) button.getWidth() - (last ? (float) tabGap : 0.0f);
    const auto shape = juce::Rectangle<float> (left, (float) top, right - left,
                                               (float) juce::jmin (tabShapeHeight, height));

    juce::Path path;
    path.addRoundedRectangle (shape.getX(), shape.getY(), shape.getWidth(), shape.getHeight(), Metrics::controlCorner, Metrics::controlCorner, first,
                              last, first, last);

    auto fill = p.panel;

    if (! button.isFrontTab())
    {
        fill = p.control.withMultipliedSaturation (0.9f);

        if (isMouseOver)
            fill = fill.contrasting (0.05f);
    }

    g.setColour (fill);
    g.fillPath (path);
    g.setColour (p.isDark ? p.outline : p.border);
    g.strokePath (path, juce::PathStrokeType (1.0f));

    // The light theme fills front and back tabs alike, so the front tab's
    // name carries the difference in both themes.
    const auto front = button.isFrontTab();
    g.setColour (front ? p.accent : p.text);
    g.setFont (front ? uiFont (Metrics::textHeight, juce::Font::bold) : getTabButtonFont (button, shape.getHeight()));
    g.drawText (button.getButtonText(), shape.toNearestInt(), juce::Justification::centred, false);
}
