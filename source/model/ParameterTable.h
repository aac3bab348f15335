#pragma once

#include "model/ParameterChoices.h"
#include "model/ParameterIds.h"

#include <iterator>

// Every host parameter once: its id, name, type, range, default and version
// hint. The parameter layout is built from this table, and every record that
// mirrors parameters (a scene, a block's settings) takes its defaults from
// it, so a default is written in one place.
//
// A new instance applies the factory preset "Default" at once, which sets a
// few parameters away from their defaults. Hosts build their controls and
// automation lanes from the declared defaults before they read any value,
// so those parameters declare the preset's value (`startValue`) to the host;
// `defaultValue` stays what records and loaders fall back to.
enum class ParameterKind
{
    choice,
    integer,
    toggle,
    continuous
};

// How a continuous parameter shows its value; the others use their class's
// own texts.
enum class ValueText
{
    plain,
    hertz, // one decimal and " Hz"
    percent // value x 100, rounded, and "%"
};

struct ParameterSpec
{
    const char* id;
    const char* name;
    ParameterKind kind;
    float minimum, maximum; // plain values; a choice spans 0..count-1
    float interval, skew; // continuous only
    float defaultValue; // plain value
    int version; // the version hint of the host parameter ID
    const char* const* choices;
    ValueText valueText;
    float startValue; // plain value a new instance holds, declared to the host

    // The same parameter, starting from another value.
    constexpr ParameterSpec startingAt (float value) const noexcept
    {
        auto spec = *this;
        spec.startValue = value;
        return spec;
    }

    constexpr int defaultInt() const noexcept { return (int) defaultValue; }
    constexpr bool defaultOn() const noexcept { return defaultValue > 0.5f; }
    constexpr int choiceCount() const noexcept { return kind == ParameterKind::choice ? (int) maximum + 1 : 0; }
};

namespace ParamSpecs
{
template <typename Texts>
constexpr ParameterSpec choice (const char* id, const char* name, const Texts& texts, int defaultIndex, int version = 0)
{
    return { id, name, ParameterKind::choice, 0.0f, (float) std::size (texts) - 1.0f, 1.0f, 1.0f,
             (float) defaultIndex, version, texts, ValueText::plain, (float) defaultIndex };
}

constexpr ParameterSpec integer (const char* id, const char* name, int minimum, int maximum, int defaultValue, int version = 0)
{
    return { id, name, ParameterKind::integer, (float) minimum, (float) maximum, 1.0f, 1.0f,
             (float) defaultValue, version, nullptr, ValueText::plain, (float) defaultValue };
}

constexpr ParameterSpec toggle (const char* id, const char* name, bool defaultValue, int version = 0)
{
    return { id, name, ParameterKind::toggle, 0.0f, 1.0f, 1.0f, 1.0f,
             defaultValue ? 1.0f : 0.0f, version, nullptr, ValueText::plain, defaultValue ? 1.0f : 0.0f };
}

constexpr ParameterSpec continuous (const char* id, const char* name, float minimum, float maximum, float interval,
                                    float skew, float defaultValue, ValueText valueText = ValueText::plain)
{
    return { id, name, ParameterKind::continuous, minimum, maximum, interval, skew,
             defaultValue, 0, nullptr, valueText, defaultValue };
}

namespace C = ParamChoices;

inline constexpr auto arpMode = choice (ParamIds::arpMode, "Mode", C::arpModes, 0);
inline constexpr auto arpRate = choice (ParamIds::arpRate, "Rate", C::rates, 3);
inline constexpr auto arpFreeHz = continuous (ParamIds::arpFreeHz, "Free Rate", 0.1f, 50.0f, 0.01f, 0.3f, 2.0f, ValueText::hertz);
inline constexpr auto arpOctaves = integer (ParamIds::arpOctaves, "Octaves", 1, 6, 1);
inline constexpr auto arpGate = continuous (ParamIds::arpGate, "Gate", 0.05f, 1.0f, 0.01f, 1.0f, 0.5f);
inline constexpr auto arpChordRowType = choice (ParamIds::arpChordRowType, "Chord Row", C::chordRowTypes, 0);
inline constexpr auto arpEnabled = toggle (ParamIds::arpEnabled, "Arp On", true);
inline constexpr auto arpAddBass = choice (ParamIds::arpAddBass, "Bass", C::bassOptions, 0);
inline constexpr auto arpChordType = choice (ParamIds::arpChordType, "Chord Type", C::chordTypes, 4);
inline constexpr auto arpVoicing = choice (ParamIds::arpVoicing, "Voicing", C::voicings, 0);
inline constexpr auto arpOctave = integer (ParamIds::arpOctave, "Octave", -2, 2, 0);
inline constexpr auto arpInputEnabled = toggle (ParamIds::arpInputEnabled, "Input", true);
inline constexpr auto root = choice (ParamIds::root, "Root", C::roots, 1);
inline constexpr auto scale = choice (ParamIds::scale, "Scale", C::scales, 1);
inline constexpr auto arpSwing = continuous (ParamIds::arpSwing, "Swing", 0.0f, 1.0f, 0.01f, 1.0f, 0.0f);
inline constexpr auto arpSpice = continuous (ParamIds::arpSpice, "Spice", 0.0f, 1.0f, 0.01f, 1.0f, 0.5f);
inline constexpr auto arpRandomize = toggle (ParamIds::arpRandomize, "Randomize", false);
inline constexpr auto arpMutate = toggle (ParamIds::arpMutate, "Mutate", false);
inline constexpr auto arpRandomizeScope = choice (ParamIds::arpRandomizeScope, "Randomize Scope", C::randomizeScopes, 0);
inline constexpr auto arpGridLength = choice (ParamIds::arpGridLength, "Step Length", C::oneToSixteen, 15);
inline constexpr auto arpComplex = toggle (ParamIds::arpComplex, "Complex", false);
inline constexpr auto arpArrangerEnabled = toggle (ParamIds::arpArrangerEnabled, "Arranger", true).startingAt (0.0f);
inline constexpr auto arpLength = choice (ParamIds::arpLength, "Length", C::oneToSixteen, 3);
inline constexpr auto autoplay = toggle (ParamIds::autoplay, "Autoplay", false);
inline constexpr auto latch = toggle (ParamIds::latch, "Latch", false);
inline constexpr auto velocityMode = choice (ParamIds::velocityMode, "Velocity", C::velocityModes, 0);
inline constexpr auto globalTranspose = choice (ParamIds::globalTranspose, "Transpose", C::transposeChoices, 2);
inline constexpr auto arpCcLaneNumber = integer (ParamIds::arpCcLaneNumber, "CC Number", -2, 127, -2);
inline constexpr auto midiChannel = choice (ParamIds::midiChannel, "MIDI Channel", C::midiChannels, 1);
inline constexpr auto synthCutoff = continuous (ParamIds::synthCutoff, "Synth Cutoff", 80.0f, 18000.0f, 1.0f, 0.3f, 920.0f);
inline constexpr auto synthCharacter = continuous (ParamIds::synthCharacter, "Synth Character", 0.0f, 1.0f, 0.01f, 1.0f, 0.3f, ValueText::percent).startingAt (0.5f);
inline constexpr auto synthEnvAmt = continuous (ParamIds::synthEnvAmt, "Synth Env Amt", 0.0f, 1.0f, 0.01f, 1.0f, 0.4f, ValueText::percent);
inline constexpr auto synthAmpDecay = continuous (ParamIds::synthAmpDecay, "Synth Decay", 0.05f, 2.0f, 0.001f, 0.4f, 0.15f);
inline constexpr auto synthSpace = continuous (ParamIds::synthSpace, "Synth Space", 0.0f, 1.0f, 0.01f, 1.0f, 0.3f, ValueText::percent).startingAt (0.4f);
inline constexpr auto synthEnabled = toggle (ParamIds::synthEnabled, "Audition Synth", false);
inline constexpr auto theme = choice (ParamIds::theme, "Theme", C::themes, 1);
inline constexpr auto arpSceneIndex = integer (ParamIds::arpSceneIndex, "Scene", 1, 16, 1, 2);
inline constexpr auto arpTies = toggle (ParamIds::arpTies, "Tie Notes", false, 3);
inline constexpr auto arpCcLane2Number = integer (ParamIds::arpCcLane2Number, "CC Number 2", -2, 127, -2, 4);

// In host index order.
inline constexpr const ParameterSpec* hostOrder[] = {
    &arpMode, &arpRate, &arpFreeHz, &arpOctaves, &arpGate, &arpChordRowType, &arpEnabled, &arpAddBass,
    &arpChordType, &arpVoicing, &arpOctave, &arpInputEnabled, &root, &scale, &arpSwing, &arpSpice,
    &arpRandomize, &arpMutate, &arpRandomizeScope, &arpGridLength, &arpComplex, &arpArrangerEnabled,
    &arpLength, &autoplay, &latch, &velocityMode, &globalTranspose, &arpCcLaneNumber, &midiChannel,
    &synthCutoff, &synthCharacter, &synthEnvAmt, &synthAmpDecay, &synthSpace, &synthEnabled, &theme,
    &arpSceneIndex, &arpTies, &arpCcLane2Number
};

inline constexpr int count = 39;

// The host's bypass switch, added after the table's parameters in the VST3
// build only. JUCE's VST3 wrapper otherwise adds a bypass of its own and
// keeps its value in private data after the state, which it parses without
// checking its length; with the processor's own bypass it never parses it.
// The LV2 wrapper has its own enabled port and the standalone app no bypass.
// The project state keeps it, as the private data did; it is no song
// setting, so presets, scenes and the edit history leave it out.
inline constexpr auto bypass = toggle (ParamIds::bypass, "Bypass", false);

constexpr bool sameId (const char* a, const char* b) noexcept
{
    while (*a != 0 && *a == *b)
    {
        ++a;
        ++b;
    }

    return *a == *b;
}

// The entry of an id, or nullptr for an id that is not a parameter.
constexpr const ParameterSpec* find (const char* id) noexcept
{
    for (auto* spec : hostOrder)
        if (sameId (spec->id, id))
            return spec;

    return nullptr;
}

// Compares names, not entries: sanitizer builds cannot compare addresses of
// the table at compile time.
constexpr bool inTable (const char* id) noexcept
{
    for (auto* spec : hostOrder)
        if (sameId (spec->id, id))
            return true;

    return false;
}

template <typename Ids>
constexpr bool allInTable (const Ids& ids) noexcept
{
    for (auto* id : ids)
        if (! inTable (id))
            return false;

    return true;
}

constexpr bool idsAreUnique() noexcept
{
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (sameId (hostOrder[i]->id, hostOrder[j]->id))
                return false;

    return true;
}

static_assert (std::size (hostOrder) == count, "every build has these 39 parameters");
static_assert (idsAreUnique(), "each parameter is listed once");
static_assert (allInTable (ParamIds::globalList) && allInTable (ParamIds::sceneList),
               "the song-wide and per-scene lists name parameters of the table");
static_assert (sameId (ParamChoices::rates[ParamIds::freeRateIndex], "Free"), "the last rate is the free rate");
} // namespace ParamSpecs
