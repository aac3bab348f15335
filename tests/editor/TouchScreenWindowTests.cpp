#include "EditorFixture.h"

#include "editor/TouchScreenWindow.h"

namespace
{
// The editor inside a window with a title bar and borders drawn by JUCE,
// as the standalone app shows it.
class TouchScreenWindow : public EditorFixture
{
protected:
    void TearDown() override
    {
        if (window != nullptr)
            window->clearContentComponent();

        window.reset();
        EditorFixture::TearDown();
    }

    void showInWindow()
    {
        editor->removeFromDesktop();
        window = std::make_unique<juce::DocumentWindow> ("Pondwalker", juce::Colours::black, juce::DocumentWindow::closeButton);
        window->setUsingNativeTitleBar (false);
        window->setContentNonOwned (editor.get(), true);
        window->centreWithSize (window->getWidth(), window->getHeight());
        window->setVisible (true);
    }

    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

TEST_F (TouchScreenWindow, TheWholeWindowIsTheScreenAtItsOriginTitleBarIncluded)
{
    for (const auto* kind : { "phone", "tablet" })
    {
        closeEditor();
        window.reset();
        openEditor();
        showInWindow();
        const auto mode = LayoutMode::parse (kind, "720x1520");
        placeOnTouchScreen (*window, *editor, mode);
        flushMessages();

        const auto origin = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea.getTopLeft();
        EXPECT_EQ (window->getBounds(), juce::Rectangle<int> (origin.x, origin.y, 720, 1520)) << kind;

        // Every pixel of the editor on the screen.
        const auto shown = editor->getScreenBounds();
        EXPECT_GE (shown.getY(), origin.y + window->getTitleBarHeight()) << kind;
        EXPECT_LE (shown.getRight(), origin.x + 720) << kind;
        EXPECT_LE (shown.getBottom(), origin.y + 1520) << kind;
        EXPECT_EQ (editor->getHeight(), 1520 - window->getContentComponentBorder().getTopAndBottom()) << kind;
    }
}
