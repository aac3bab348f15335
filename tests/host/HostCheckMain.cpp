#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Plug-in hosting needs JUCE's message manager on the thread that creates
// the instances: the test runner's main thread.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
