#include "EditorFixture.h"

#include "model/ParameterIds.h"

#include <cfenv>

namespace
{
using Editor = PondwalkerAudioProcessorEditor;

class WindowLayout : public EditorFixture
{
protected:
    // The host resizes the window through the editor's constrainer.
    void hostResize (int width, int height)
    {
        auto bounds = juce::Rectangle<int> (editor->getX(), editor->getY(), width, height);
        editor->getConstrainer()->checkBounds (bounds, editor->getBounds(), juce::Desktop::getInstance().getDisplays().getTotalBounds (true),
                                               false, false, true, true);
        editor->setSize (bounds.getWidth(), bounds.getHeight());
    }

    void setComplex (bool on)
    {
        setParameter (ParamIds::arpComplex, on ? 1.0f : 0.0f);
        pumpUntil ([&] { return editor->getBaseHeight() == (on ? Editor::expandedHeight : Editor::compactHeight); });
    }
};
} // namespace

TEST_F (WindowLayout, OpensAt95PercentOfTheLogicalSize)
{
    EXPECT_EQ (editor->getWidth(), 787);
    EXPECT_EQ (editor->getHeight(), 712);
    EXPECT_EQ (view().getBounds(), juce::Rectangle<int> (12, 0, 804, 750));
}

TEST_F (WindowLayout, OpensTallerWhenTheExtraRowsAreShown)
{
    closeEditor();
    setParameter (ParamIds::arpComplex, 1.0f);
    openEditor();

    EXPECT_EQ (editor->getWidth(), 787);
    EXPECT_EQ (editor->getHeight(), 788);
}

TEST_F (WindowLayout, OpensAt787x712WhateverRoundingModeTheHostLeft)
{
    for (const auto mode : { FE_TOWARDZERO, FE_DOWNWARD, FE_UPWARD })
    {
        closeEditor();
        const auto previous = std::fegetround();
        std::fesetround (mode);
        openEditor();
        std::fesetround (previous);

        EXPECT_EQ (editor->getWidth(), 787) << mode;
        EXPECT_EQ (editor->getHeight(), 712) << mode;
    }
}

TEST_F (WindowLayout, ExtraRowsOnAndOffFromTheFirstSizeKeepItsScale)
{
    setComplex (true);
    EXPECT_EQ (editor->getWidth(), 787);
    EXPECT_EQ (editor->getHeight(), 788);

    setComplex (false);
    EXPECT_EQ (editor->getWidth(), 787);
    EXPECT_EQ (editor->getHeight(), 712);
}

TEST_F (WindowLayout, AHostApplyingTheLimitsKeepsEveryRoundedScaleOfTheLogicalSize)
{
    // As the standalone window and hosts that check the size do with the
    // window's first size; the proportions alone would give 787 x 713.
    for (const bool complex : { false, true })
    {
        setComplex (complex);
        const auto base = complex ? Editor::expandedHeight : Editor::compactHeight;

        for (const auto& [width, height] : { std::pair { 787, complex ? 788 : 712 }, { 1242, base * 3 / 2 }, { 828, base } })
        {
            hostResize (width, height);
            EXPECT_EQ (editor->getWidth(), width) << complex;
            EXPECT_EQ (editor->getHeight(), height) << complex;
        }
    }
}

TEST_F (WindowLayout, ExtraRowsKeepTheScaleAndChangeOnlyTheHeight)
{
    hostResize (1242, 1125);
    ASSERT_EQ (editor->getWidth(), 1242);

    setComplex (true);
    EXPECT_EQ (editor->getWidth(), 1242);
    EXPECT_EQ (editor->getHeight(), 1245);
    EXPECT_FLOAT_EQ (editor->getLayoutTransform().mat00, 1.5f);

    setComplex (false);
    EXPECT_EQ (editor->getWidth(), 1242);
    EXPECT_EQ (editor->getHeight(), 1125);
}

TEST_F (WindowLayout, HostResizesStayWithinTheLimitsAndTheAspectRatio)
{
    for (const bool complex : { false, true })
    {
        setComplex (complex);
        const auto base = complex ? Editor::expandedHeight : Editor::compactHeight;

        for (const auto& [width, height] : { std::pair { 100, 100 }, { 5000, 5000 }, { 1242, 2000 }, { 900, 700 } })
        {
            hostResize (width, height);
            const auto w = editor->getWidth(), h = editor->getHeight();
            EXPECT_GE (w, 621);
            EXPECT_LE (w, 1656);
            EXPECT_GE (h, (int) (base * 0.75));
            EXPECT_LE (h, base * 2);
            EXPECT_NEAR ((double) w / h, 828.0 / base, 0.005) << width << " x " << height;
        }
    }
}

TEST_F (WindowLayout, AWiderWindowCentresTheViewWithEqualBands)
{
    // The host may ignore the constrainer; the view then sits centred.
    editor->setSize (1200, 750);
    const auto shown = view().getBoundsInParent(); // in the window, after the transform

    EXPECT_FLOAT_EQ (editor->getLayoutTransform().mat00, 1.0f);
    EXPECT_EQ (shown.getX() - 0, 1200 - shown.getRight());
    EXPECT_EQ (shown.getX(), 186 + 12);
}

TEST_F (WindowLayout, HeaderTabsAndFooterSitWhereTheLayoutPutsThem)
{
    auto& h = header();
    EXPECT_EQ (h.getBounds(), juce::Rectangle<int> (0, 0, 804, 48));
    EXPECT_EQ (view().getTabs().getBounds(), juce::Rectangle<int> (0, 48, 804, 654));
    EXPECT_EQ (view().getInfoBar().getBounds(), juce::Rectangle<int> (0, 702, 804, 48));
    EXPECT_EQ (h.statusLabel.getBounds(), juce::Rectangle<int> (22, 12, 188, 32));
    EXPECT_EQ (h.presets.saveButton.getBounds(), juce::Rectangle<int> (734, 15, 48, 26));
    EXPECT_EQ (h.scaleMenu.getBounds().getWidth(), 142);
    EXPECT_EQ (view().getTabs().getTabbedButtonBar().getHeight(), 38);

    const juce::StringArray names { "Arp", "Arranger", "Settings" };
    EXPECT_EQ (view().getTabs().getTabNames(), names);
}

TEST_F (WindowLayout, AnExtraRowsChangeArrivingAfterTheWindowClosedDoesNothing)
{
    setParameter (ParamIds::arpComplex, 1.0f);
    closeEditor();
    flushMessages();
    openEditor();
    EXPECT_EQ (editor->getHeight(), 788);
}

TEST (LayoutModeNames, ReadsTheKindAndTheScreenOrFallsBackToTheUsualOnes)
{
    struct Case
    {
        const char *kind, *screen;
        LayoutMode::Kind expected;
        int width, height;
    };

    for (const auto& c : { Case { "phone", "1080x2340", LayoutMode::Kind::phone, 1080, 2340 },
                           Case { " Tablet ", "", LayoutMode::Kind::tablet, 1200, 1600 },
                           Case { "phone", "wide", LayoutMode::Kind::phone, 720, 1520 },
                           Case { "phone", "10x10", LayoutMode::Kind::phone, 720, 1520 },
                           Case { "watch", "300x300", LayoutMode::Kind::desktop, 0, 0 },
                           Case { "", "", LayoutMode::Kind::desktop, 0, 0 } })
    {
        const auto mode = LayoutMode::parse (c.kind, c.screen);
        EXPECT_EQ (mode.kind, c.expected) << c.kind << " " << c.screen;
        EXPECT_EQ (mode.screenWidth, c.width) << c.kind << " " << c.screen;
        EXPECT_EQ (mode.screenHeight, c.height) << c.kind << " " << c.screen;
    }
}

TEST_F (WindowLayout, APhoneShowsTheHeaderInRowsAndScrollsTheTabPageWithFingerSizedControls)
{
    editor->setLayoutMode (LayoutMode::parse ("phone", "720x1520"));
    flushMessages();
    EXPECT_EQ (editor->getWidth(), 720);
    EXPECT_EQ (editor->getHeight(), 1520);

    // On the screen, in pixels.
    const auto onScreen = [&] (const juce::Component& c) { return editor->getLocalArea (&c, c.getLocalBounds()); };
    auto& h = header();
    EXPECT_GT (onScreen (h.rootMenu).getY(), onScreen (h.statusLabel).getBottom()) << "root and scale on a row of their own";
    EXPECT_GT (onScreen (h.presets.presetBox).getY(), onScreen (h.rootMenu).getBottom()) << "then the presets";

    for (auto* control : std::initializer_list<juce::Component*> { &header().rootMenu, &header().presets.saveButton, &header().presets.previousButton })
    {
        EXPECT_GE (onScreen (*control).getHeight(), 44) << control->getName();
        EXPECT_LE (onScreen (*control).getRight(), 720) << control->getName();
    }

    // The page is one column as wide as the screen that scrolls up and down.
    auto& tabs = view().getTabs();
    auto* viewport = tabs.findParentComponentOfClass<juce::Viewport>();
    ASSERT_NE (viewport, nullptr);
    EXPECT_LE (tabs.getWidth(), viewport->getViewWidth()) << "nothing to scroll sideways";
    EXPECT_GT (tabs.getHeight(), viewport->getViewHeight()) << "the Arp tab's cards go on below the screen";
    EXPECT_LE (onScreen (view().getInfoBar()).getBottom(), 1520);
}

TEST_F (WindowLayout, TheResizeCornerLeavesTheInfoBarsCardClear)
{
    for (const auto width : { 621, 787, 828, 1242, 1656 })
    {
        hostResize (width, width * Editor::compactHeight / Editor::baseWidth);
        auto& info = view().getInfoBar();
        const auto card = editor->getLocalArea (&info, info.getCardBounds().toFloat());
        EXPECT_LE (card.getRight(), (float) editor->getWidth() - 18.0f) << width;
        EXPECT_GE (card.getRight(), (float) editor->getWidth() - 18.0f - 0.05f * (float) width) << width << ": no wider gap than needed";
    }
}
