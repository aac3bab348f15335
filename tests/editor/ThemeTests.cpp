#include "EditorFixture.h"

#include "editor/arp/ArpTab.h"
#include "editor/theme/ThemePalette.h"
#include "model/ParameterIds.h"

#include <algorithm>
#include <functional>
#include <map>

namespace
{
class Themes : public EditorFixture
{
protected:
    void switchTo (int themeIndex)
    {
        setParameter (ParamIds::theme, (float) themeIndex);
        editor->applyTheme();
    }

    // The colour that fills most of a component's own area, leaving out its
    // children: the fill of a card, a tab or a page wherever the layout
    // puts it (text and rounded corners are the few pixels outvoted).
    static juce::Colour fillOf (PondwalkerAudioProcessorEditor& window, const juce::Image& image, juce::Component& component)
    {
        std::map<juce::uint32, int> counts;

        for (int y = 0; y < component.getHeight(); y += 2)
        {
            for (int x = 0; x < component.getWidth(); x += 2)
            {
                const auto covered = std::any_of (component.getChildren().begin(), component.getChildren().end(),
                                                  [x, y] (juce::Component* child)
                                                  { return child->isVisible() && child->getBounds().contains (x, y); });

                if (covered)
                    continue;

                const auto inWindow = window.getLocalPoint (&component, juce::Point<int> (x, y));
                ++counts[image.getPixelAt (inWindow.x, inWindow.y).getARGB()];
            }
        }

        const auto most = std::max_element (counts.begin(), counts.end(),
                                            [] (const auto& a, const auto& b) { return a.second < b.second; });
        return most == counts.end() ? juce::Colour() : juce::Colour (most->first);
    }

    static juce::Component& frontTab (PondwalkerAudioProcessorEditor& window)
    {
        auto& tabs = window.getMainView().getTabs();
        return *tabs.getTabbedButtonBar().getTabButton (tabs.getCurrentTabIndex());
    }

    static juce::Colour pixelIn (PondwalkerAudioProcessorEditor& window, const juce::Image& image,
                                 juce::Component& component, juce::Point<int> local)
    {
        const auto inWindow = window.getLocalPoint (&component, local);
        return image.getPixelAt (inWindow.x, inWindow.y);
    }

    // The footer card, between its edge and its text.
    static juce::Colour footerCardOf (PondwalkerAudioProcessorEditor& window, const juce::Image& image)
    {
        auto& footer = window.getMainView().getInfoBar();
        return pixelIn (window, image, footer, { 12, footer.getHeight() / 2 });
    }

    // The Arp tab's page in the gap between two of its cards, one above the other.
    static juce::Colour betweenCardsOf (PondwalkerAudioProcessorEditor& window, const juce::Image& image)
    {
        auto* arp = dynamic_cast<ArpTab*> (window.getMainView().getTabs().getTabContentComponent (0));

        if (arp == nullptr)
        {
            ADD_FAILURE() << "no Arp tab";
            return {};
        }

        const auto& layout = arp->getLayout();
        const juce::Rectangle<int> cards[] = { layout.toolbarCard, layout.inputCard, layout.arpCard, layout.gridCard };

        for (const auto& above : cards)
        {
            for (const auto& below : cards)
            {
                const auto columns = above.getHorizontalRange().getIntersectionWith (below.getHorizontalRange());

                if (above.getBottom() + 2 <= below.getY() && ! columns.isEmpty())
                    return pixelIn (window, image, *arp,
                                    { columns.getStart() + columns.getLength() / 2, (above.getBottom() + below.getY()) / 2 });
            }
        }

        ADD_FAILURE() << "no gap between two cards";
        return {};
    }

    // The band the view leaves at the window's left edge.
    static juce::Colour bandBesideTheViewOf (PondwalkerAudioProcessorEditor& window, const juce::Image& image)
    {
        const auto viewArea = window.getLocalArea (&window.getMainView(), window.getMainView().getLocalBounds());
        EXPECT_GE (viewArea.getX(), 2) << "a band beside the view";
        return image.getPixelAt (viewArea.getX() / 2, viewArea.getCentreY());
    }
};
} // namespace

TEST_F (Themes, SwitchingRecoloursHeaderTabsFooterAndMenusWithoutReopening)
{
    for (const auto themeIndex : { 1, 0, 1 })
    {
        switchTo (themeIndex);
        const auto& p = ThemePalette::of (*editor);
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());

        EXPECT_EQ (fillOf (*editor, image, header()), p.panel) << "header card, theme " << themeIndex;
        EXPECT_EQ (footerCardOf (*editor, image), p.panel) << "footer card";
        EXPECT_EQ (fillOf (*editor, image, frontTab (*editor)), p.panel) << "front tab";
        EXPECT_EQ (betweenCardsOf (*editor, image), p.background) << "tab page, between the Arp tab's cards";
        EXPECT_EQ (bandBesideTheViewOf (*editor, image), p.background) << "band beside the view";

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
        EXPECT_EQ (ThemePalette::of (*editor).isDark, c.dark);
    }
}

// The pages behind the front tab are out of the window while the theme
// changes; they show the new theme when brought to the front.
TEST_F (Themes, PagesBehindTheFrontTabFollowTheTheme)
{
    switchTo (0);
    view().getTabs().setCurrentTabIndex (2);
    switchTo (1);
    view().getTabs().setCurrentTabIndex (0);
    flushMessages();

    const auto& dark = ThemePalette::dark();
    auto shown = 0;

    // The labels sit in the tab's panels.
    const std::function<void (juce::Component&)> checkLabels = [&] (juce::Component& parent)
    {
        for (auto* component : parent.getChildren())
        {
            if (auto* label = dynamic_cast<juce::Label*> (component); label != nullptr && (label->getText() == "Swing" || label->getText() == "Length"))
            {
                EXPECT_EQ (label->findColour (juce::Label::textColourId), dark.text.withAlpha (0.8f)) << label->getText();
                ++shown;
            }

            checkLabels (*component);
        }
    };

    checkLabels (*view().getTabs().getTabContentComponent (0));

    EXPECT_EQ (shown, 2);
}

// Two instances in one host, one Light and one Dark, each window painting in
// its own theme whatever the other does.
TEST_F (Themes, TwoInstancesEachPaintInTheirOwnTheme)
{
    // Header card, front tab (the look and feel's own drawing), tab page.
    const auto pixelsOf = [] (PondwalkerAudioProcessorEditor& window) {
        const auto image = window.createComponentSnapshot (window.getLocalBounds());
        return std::vector<juce::Colour> { fillOf (window, image, window.getMainView().getHeader()),
                                           fillOf (window, image, frontTab (window)), betweenCardsOf (window, image) };
    };
    const auto expected = [] (const ThemePalette& p) { return std::vector<juce::Colour> { p.panel, p.panel, p.background }; };

    switchTo (0);
    PondwalkerAudioProcessor other;
    other.getEditorContext().song.setPlainValue (ParamIds::theme, 1.0f);
    std::unique_ptr<PondwalkerAudioProcessorEditor> otherEditor (
        dynamic_cast<PondwalkerAudioProcessorEditor*> (other.createEditorIfNeeded()));
    otherEditor->addToDesktop (0);
    otherEditor->setVisible (true);
    flushMessages();

    EXPECT_EQ (pixelsOf (*editor), expected (ThemePalette::light()));
    EXPECT_EQ (pixelsOf (*otherEditor), expected (ThemePalette::dark()));

    // Each switches the other way, through its own parameter.
    setParameter (ParamIds::theme, 1.0f);
    other.getEditorContext().song.setPlainValue (ParamIds::theme, 0.0f);
    pumpUntil ([&] { return ThemePalette::of (*editor).isDark && ! ThemePalette::of (*otherEditor).isDark; });

    EXPECT_EQ (pixelsOf (*editor), expected (ThemePalette::dark()));
    EXPECT_EQ (pixelsOf (*otherEditor), expected (ThemePalette::light()));

    other.editorBeingDeleted (otherEditor.get());
}

// The light theme fills front and back tabs alike; the front tab's name must
// still tell them apart.
TEST_F (Themes, TheFrontTabStandsOutInEitherTheme)
{
    const auto countAccentPixels = [this] (juce::Image& image, int tabIndex) {
        auto* tab = view().getTabs().getTabbedButtonBar().getTabButton (tabIndex);
        const auto area = editor->getLocalArea (tab, tab->getLocalBounds());
        int count = 0;

        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt (x, y) == ThemePalette::of (*editor).accent ? 1 : 0;

        return count;
    };

    view().getTabs().setCurrentTabIndex (0);

    for (const auto themeIndex : { 0, 1 })
    {
        switchTo (themeIndex);
        auto image = editor->createComponentSnapshot (editor->getLocalBounds());
        EXPECT_GT (countAccentPixels (image, 0), 10) << "theme " << themeIndex;
        EXPECT_EQ (countAccentPixels (image, 1), 0) << "theme " << themeIndex;
    }
}

// A cell or key that looks the same pressed, hovered and at rest gives no
// feedback; a fill too close to white or black in one theme would do that.
TEST (ThemeShades, EveryCellFillChangesWhenPressedHoveredOrOutOfUse)
{
    for (const auto* palette : { &ThemePalette::light(), &ThemePalette::dark() })
    {
        for (const auto fill : { palette->inset, palette->accent, palette->purple, palette->green, palette->yellow,
                                 palette->orange })
        {
            const auto pressed = ThemePalette::pressed (fill);
            const auto hovered = ThemePalette::hovered (fill);
            const auto where = juce::String (palette->isDark ? "dark " : "light ") + fill.toDisplayString (true);
            EXPECT_NE (pressed, fill) << where;
            EXPECT_NE (hovered, fill) << where;
            EXPECT_NE (pressed, hovered) << where;
            EXPECT_LT (ThemePalette::inactive (fill).getFloatAlpha(), fill.getFloatAlpha()) << where;
        }
    }
}
