#include "processor/ParameterChoices.h"

namespace ParamChoices
{
juce::StringArray arpModes()
{
    return { "Up", "Down", "Up-Down", "Down-Up", "Converge", "Diverge", "Thirds", "Skip",
             "Pedal", "Thumb", "Spiral", "Add One", "Double", "Stutter", "Random", "As Played" };
}

juce::StringArray rates()
{
    return { "1/32", "1/16T", "1/32.", "1/16", "1/8T", "1/16.", "1/8", "1/4T",
             "1/8.", "1/4", "1/4.", "1/2", "1/2.", "1/1", "Free" };
}

juce::StringArray chordRowTypes()
{
    return { "Match Chord Type", "Octave", "Power", "Triad", "Triad + Bass", "Open", "Open + Bass", "1st Inv", "2nd Inv" };
}

juce::StringArray bassOptions()
{
    return { "None", "Add bass", "Two bass", "Fifth below", "Root+Fifth", "Pedal" };
}

juce::StringArray chordTypes()
{
    return { "Off", "Root", "Octave", "Power", "Triad", "7th", "Sus4", "Sus2", "9th", "11th" };
}

juce::StringArray voicings()
{
    return { "Close", "Open", "Drop 1", "Drop 2", "Drop 3", "Wide", "Auto" };
}

juce::StringArray roots()
{
    return { "Off", "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
}

juce::StringArray scales()
{
    return { "Major", "Minor", "Dorian", "Phrygian", "Lydian", "Mixolydian", "Locrian", "Harmonic Minor",
             "Melodic Minor", "Phrygian Dominant", "Whole Tone", "Pentatonic Major", "Pentatonic Minor",
             "Blues", "Chromatic", "Custom" };
}

juce::StringArray randomizeScopes()
{
    return { "Everything", "Step Grid", "+ Input and Arp", "+ Modulation", "+ Swing", "+ Root and Scale",
             "Step Grid Only", "Input only", "Arp only", "Modulation only", "Swing only", "Root and Scale only" };
}

juce::StringArray oneToSixteen()
{
    juce::StringArray texts;
    for (int i = 1; i <= 16; ++i)
        texts.add (juce::String (i));
    return texts;
}

juce::StringArray velocityModes() { return { "Input", "Fixed" }; }

juce::StringArray transposeChoices() { return { "+2 oct", "+1 oct", "0", "-1 oct", "-2 oct" }; }

juce::StringArray midiChannels()
{
    juce::StringArray texts { "Off" };
    texts.addArray (oneToSixteen());
    return texts;
}

juce::StringArray themes() { return { "Light", "Dark" }; }
} // namespace ParamChoices
