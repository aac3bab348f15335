#include "HostedPlugin.h"
#include "../support/MessageDispatch.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <functional>

namespace
{
// A virtual display has no window manager, so some window-manager atoms JUCE
// sets do not exist there; JUCE's own apps ignore such errors, Xlib's default
// handler would end the process. Installed before main, for the host's and
// the plug-in's copies of JUCE alike.
int ignoreXError (Display*, XErrorEvent*) { return 0; }
[[maybe_unused]] const auto xErrorsIgnored = XSetErrorHandler (ignoreXError);

// The plug-in's window is a native child window: its pixels are read from
// the display, which is also what the user sees.
juce::Image grabWindow (void* nativeWindow, int width, int height)
{
    juce::Image image (juce::Image::RGB, juce::jmax (1, width), juce::jmax (1, height), true);
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return image;

    XSync (display, False);

    if (auto* grabbed = XGetImage (display, (Window) (juce::pointer_sized_uint) nativeWindow, 0, 0, (unsigned) width,
                                   (unsigned) height, AllPlanes, ZPixmap))
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) (0xff000000u | XGetPixel (grabbed, x, y))));

        XDestroyImage (grabbed);
    }

    XCloseDisplay (display);
    return image;
}

// Runs the loop until the condition holds or three seconds are up: under
// load the plug-in answers a resize later.
bool pumpUntil (const std::function<bool()>& condition)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + 3000.0;

    while (! condition() && juce::Time::getMillisecondCounterHiRes() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);

    return condition();
}

// Handles every message posted to the host's loop so far.
void flushMessages()
{
    while (juce::dispatchNextMessageOnSystemQueue (true))
    {
    }
}

bool near (juce::Colour a, juce::Colour b)
{
    // The sampled points are flat fills; a tight tolerance tells the
    // background from the cards.
    constexpr int tolerance = 10;
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
           && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

juce::File vst3Bundle()
{
    return HostedPlugin::vst3Binary().getParentDirectory().getParentDirectory().getParentDirectory();
}

class EditorHostCheck : public testing::Test
{
protected:
    void SetUp() override
    {
        if (juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).isEmpty())
            GTEST_SKIP() << "needs a display";

        format = HostedPlugin::makeFormat ("VST3");
        description = HostedPlugin::describe (*format, vst3Bundle().getFullPathName());
        ASSERT_EQ (description.name, "Pondwalker");
        instance = HostedPlugin::instantiate (*format, description, 48000.0, 512);
        ASSERT_NE (instance, nullptr);
    }

    void TearDown() override
    {
        closeEditor();
        instance.reset();
        flushMessages();
    }

    juce::AudioProcessorEditor& openEditor()
    {
        editor.reset (instance->createEditorIfNeeded());
        editor->addToDesktop (0);
        editor->setVisible (true);
        pumpUntil ([this] { return editor->isShowing() && editor->getPeer() != nullptr && editor->getWidth() > 0; });
        flushMessages();
        return *editor;
    }

    void closeEditor()
    {
        if (editor != nullptr)
            instance->editorBeingDeleted (editor.get());

        editor.reset();
        flushMessages();
    }

    std::unique_ptr<juce::AudioPluginFormat> format;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

TEST_F (EditorHostCheck, OpensAtItsFirstSizeAndAgainAfterClosing)
{
    for (int opening = 0; opening < 2; ++opening)
    {
        auto& window = openEditor();
        EXPECT_EQ (window.getWidth(), 787) << "opening " << opening;
        EXPECT_EQ (window.getHeight(), 712) << "opening " << opening;
        closeEditor();
    }
}

TEST_F (EditorHostCheck, HostResizeKeepsTheAspectRatioAndTheLimits)
{
    auto& window = openEditor();

    window.setSize (1242, 1200);
    pumpUntil ([&] { return std::abs (window.getHeight() - 1125) <= 2; });
    EXPECT_NEAR (window.getWidth(), 1242, 2);
    EXPECT_NEAR (window.getHeight(), 1125, 2);

    window.setSize (4000, 4000);
    pumpUntil ([&] { return window.getWidth() <= 1656 && window.getHeight() <= 1500; });
    EXPECT_LE (window.getWidth(), 1656);
    EXPECT_LE (window.getHeight(), 1500);
    EXPECT_NEAR ((double) window.getWidth() / window.getHeight(), 828.0 / 750.0, 0.01);

    window.setSize (100, 100);
    pumpUntil ([&] { return window.getWidth() >= 621 && window.getHeight() >= 562; });
    EXPECT_GE (window.getWidth(), 621);
    EXPECT_GE (window.getHeight(), 562);
}

TEST_F (EditorHostCheck, WindowShowsHeaderTabsAndFooterInTheThemeColours)
{
    auto& window = openEditor();

    // A new instance starts in the dark theme; points in logical units of
    // the 828 x 750 layout, shown at 0.95.
    const juce::Colour background (0xff323e44), panel (0xff202036);
    juce::Image image;
    const auto at = [&] (int x, int y) { return image.getPixelAt (juce::roundToInt (x * 0.95), juce::roundToInt (y * 0.95)); };

    // The plug-in paints on its own thread: the check starts from its first
    // frame, once the header card shows.
    pumpUntil ([&] {
        image = grabWindow (window.getWindowHandle(), window.getWidth(), window.getHeight());
        return near (at (112, 28), panel);
    });

    const struct
    {
        const char* what;
        int x, y;
        juce::Colour expected;
    } points[] = {
        { "band left of the view", 4, 400, background },
        { "header card", 112, 28, panel },
        { "front tab", 26, 71, panel },
        { "tab page between the Arp tab's cards", 412, 139, background },
        { "footer card", 712, 726, panel },
    };

    for (const auto& p : points)
        EXPECT_TRUE (near (at (p.x, p.y), p.expected))
            << p.what << ": " << at (p.x, p.y).toDisplayString (false) << " instead of " << p.expected.toDisplayString (false);

    // Not blank: the header's text and outlines differ from the card.
    int differing = 0;

    for (int x = 20; x < 780; ++x)
        differing += near (at (x, 28), panel) ? 0 : 1;

    EXPECT_GT (differing, 20);
}

// The host stops processing while the window is open, then closes the
// window and destroys the instance: the order a host follows when it closes
// a project with the editor showing.
TEST_F (EditorHostCheck, StoppingWithTheWindowOpenThenClosingIsClean)
{
    openEditor();
    instance->releaseResources();
    flushMessages();
    closeEditor();

    // And it is still a working instance: it prepares and opens again.
    instance->prepareToPlay (48000.0, 512);
    EXPECT_EQ (openEditor().getWidth(), 787);
    closeEditor();
    instance->releaseResources();
    instance.reset();
    flushMessages();
}
