#include "processor/PondwalkerAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// Hosts build their controls and automation lanes from the declared defaults
// before they read any value, so a new instance, which applies its start-up
// preset at once, must hold exactly the defaults it declares.
TEST (StartValues, ANewInstanceHoldsTheDefaultsItDeclares)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    PondwalkerAudioProcessor fresh;

    for (auto* parameter : fresh.getParameters())
        EXPECT_EQ (parameter->getValue(), parameter->getDefaultValue()) << parameter->getName (100);
}
