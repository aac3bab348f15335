#pragma once

// The parameters as a host lists them: name and default value text, in
// host index order.
struct ExpectedParameter
{
    const char* name;
    const char* defaultText;
};

inline constexpr ExpectedParameter expectedParameters[] = {
    { "Mode", "Up" },
    { "Rate", "1/16" },
    { "Free Rate", "2.0 Hz" },
    { "Octaves", "1" },
    { "Gate", "50%" },
    { "Chord Row", "Match Chord Type" },
    { "Arp On", "On" },
    { "Bass", "None" },
    { "Chord Type", "Triad" },
    { "Voicing", "Close" },
    { "Octave", "0" },
    { "Input", "On" },
    { "Root", "C" },
    { "Scale", "Minor" },
    { "Swing", "0%" },
    { "Spice", "50%" },
    { "Randomize", "Off" },
    { "Mutate", "Off" },
    { "Randomize Scope", "Everything" },
    { "Step Length", "16" },
    { "Complex", "Off" },
    { "Arranger", "Off" },
    { "Length", "4" },
    { "Autoplay", "Off" },
    { "Latch", "Off" },
    { "Velocity", "Input" },
    { "Transpose", "0" },
    { "CC Number", "Off" },
    { "MIDI Channel", "1" },
    { "Synth Cutoff", "920 Hz" },
    { "Synth Character", "50%" },
    { "Synth Env Amt", "40%" },
    { "Synth Decay", "0.15 s" },
    { "Synth Space", "40%" },
    { "Audition Synth", "Off" },
    { "Theme", "Dark" },
    { "Scene", "1" },
    { "Tie Notes", "Off" },
    { "CC Number 2", "Off" },
};

inline constexpr int expectedParameterCount = (int) (sizeof (expectedParameters) / sizeof (expectedParameters[0]));

// The VST3 build's own bypass, the host's bypass switch, listed after the
// parameters above where JUCE's wrapper used to add one of its own.
inline constexpr ExpectedParameter expectedBypass { "Bypass", "Off" };
