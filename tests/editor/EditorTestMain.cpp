#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
 #include <X11/Xlib.h>

namespace
{
// A virtual display has no window manager, so some of the window-manager
// atoms JUCE sets do not exist there. JUCE ignores such errors in its own
// apps; Xlib's default handler would end the process.
int ignoreXError (Display*, XErrorEvent*) { return 0; }
} // namespace
#endif

// The editor tests need JUCE's message manager and a desktop on the thread
// that runs them: the test runner's main thread.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
   #if JUCE_LINUX
    XSetErrorHandler (ignoreXError);
   #endif
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
