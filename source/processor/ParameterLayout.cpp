#include "processor/ParameterLayout.h"

#include "processor/ParameterChoices.h"
#include "model/ParameterIds.h"

namespace
{
using Layout = juce::AudioProcessorValueTreeState::ParameterLayout;

juce::ParameterID pid (const char* id, int version = 0) { return { id, version }; }

void addChoice (Layout& layout, const char* id, const char* name, const juce::StringArray& choices, int defaultIndex, int version = 0)
{
    layout.add (std::make_unique<juce::AudioParameterChoice> (pid (id, version), name, choices, defaultIndex));
}

void addInt (Layout& layout, const char* id, const char* name, int min, int max, int defaultValue, int version = 0)
{
    layout.add (std::make_unique<juce::AudioParameterInt> (pid (id, version), name, min, max, defaultValue));
}

void addBool (Layout& layout, const char* id, const char* name, bool defaultValue, int version = 0)
{
    layout.add (std::make_unique<juce::AudioParameterBool> (pid (id, version), name, defaultValue));
}

using ToText = std::function<juce::String (float, int)>;

void addFloat (Layout& layout, const char* id, const char* name, juce::NormalisableRange<float> range,
               float defaultValue, ToText toText = {})
{
    auto attributes = juce::AudioParameterFloatAttributes();

    if (toText)
        attributes = attributes.withStringFromValueFunction (std::move (toText));

    layout.add (std::make_unique<juce::AudioParameterFloat> (pid (id), name, range, defaultValue, attributes));
}

juce::String percentText (float value, int) { return juce::String (juce::roundToInt (value * 100.0f)) + "%"; }
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    using namespace ParamIds;
    namespace C = ParamChoices;

    Layout layout;

    addChoice (layout, arpMode, "Mode", C::arpModes(), 0);
    addChoice (layout, arpRate, "Rate", C::rates(), 3);
    addFloat (layout, arpFreeHz, "Free Rate", { 0.1f, 50.0f, 0.01f, 0.3f }, 2.0f,
              [] (float value, int) { return juce::String (value, 1) + " Hz"; });
    addInt (layout, arpOctaves, "Octaves", 1, 6, 1);
    addFloat (layout, arpGate, "Gate", { 0.05f, 1.0f, 0.01f, 1.0f }, 0.5f);
    addChoice (layout, arpChordRowType, "Chord Row", C::chordRowTypes(), 0);
    addBool (layout, arpEnabled, "Arp On", true);
    addChoice (layout, arpAddBass, "Bass", C::bassOptions(), 0);
    addChoice (layout, arpChordType, "Chord Type", C::chordTypes(), 4);
    addChoice (layout, arpVoicing, "Voicing", C::voicings(), 0);
    addInt (layout, arpOctave, "Octave", -2, 2, 0);
    addBool (layout, arpInputEnabled, "Input", true);
    addChoice (layout, root, "Root", C::roots(), 1);
    addChoice (layout, scale, "Scale", C::scales(), 1);
    addFloat (layout, arpSwing, "Swing", { 0.0f, 1.0f, 0.01f, 1.0f }, 0.0f);
    addFloat (layout, arpSpice, "Spice", { 0.0f, 1.0f, 0.01f, 1.0f }, 0.5f);
    addBool (layout, arpRandomize, "Randomize", false);
    addBool (layout, arpMutate, "Mutate", false);
    addChoice (layout, arpRandomizeScope, "Randomize Scope", C::randomizeScopes(), 0);
    addChoice (layout, arpGridLength, "Step Length", C::oneToSixteen(), 15);
    addBool (layout, arpComplex, "Complex", false);
    addBool (layout, arpArrangerEnabled, "Arranger", true);
    addChoice (layout, arpLength, "Length", C::oneToSixteen(), 3);
    addBool (layout, autoplay, "Autoplay", false);
    addBool (layout, latch, "Latch", false);
    addChoice (layout, velocityMode, "Velocity", C::velocityModes(), 0);
    addChoice (layout, globalTranspose, "Transpose", C::transposeChoices(), 2);
    addInt (layout, arpCcLaneNumber, "CC Number", -2, 127, -2);
    addChoice (layout, midiChannel, "MIDI Channel", C::midiChannels(), 1);
    addFloat (layout, synthCutoff, "Synth Cutoff", { 80.0f, 18000.0f, 1.0f, 0.3f }, 920.0f);
    addFloat (layout, synthCharacter, "Synth Character", { 0.0f, 1.0f, 0.01f, 1.0f }, 0.3f, percentText);
    addFloat (layout, synthEnvAmt, "Synth Env Amt", { 0.0f, 1.0f, 0.01f, 1.0f }, 0.4f, percentText);
    addFloat (layout, synthAmpDecay, "Synth Decay", { 0.05f, 2.0f, 0.001f, 0.4f }, 0.15f);
    addFloat (layout, synthSpace, "Synth Space", { 0.0f, 1.0f, 0.01f, 1.0f }, 0.3f, percentText);
    addBool (layout, synthEnabled, "Audition Synth", false);
    addChoice (layout, theme, "Theme", C::themes(), 1);
    addInt (layout, arpSceneIndex, "Scene", 1, 16, 1, 2);
    addBool (layout, arpTies, "Tie Notes", false, 3);
    addInt (layout, arpCcLane2Number, "CC Number 2", -2, 127, -2, 4);

    return layout;
}
