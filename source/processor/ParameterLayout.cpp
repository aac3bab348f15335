#include "processor/ParameterLayout.h"

#include "history/ParameterMoves.h"
#include "model/ParameterIds.h"
#include "model/ParameterTable.h"

namespace
{
// Whole numbers to the host as well: JUCE's integer parameter reports its
// steps only when it says it is discrete, as choices and switches do. Not in
// the LV2 wrapper: it writes a discrete parameter's scale points as
// normalised values against a plain range, which would offer menus whose
// entries set the wrong numbers.
class IntegerParameter final : public CountedParameter<juce::AudioParameterInt, int>
{
public:
    using CountedParameter::CountedParameter;

    bool isDiscrete() const override { return discrete; }

private:
    const bool discrete = juce::PluginHostType::getPluginLoadedAs() != juce::AudioProcessor::wrapperType_LV2;
};

enum class TextForm
{
    number,
    signedNumber,
    hertz,
    wholeHertz,
    percent,
    seconds,
    laneDestination
};

TextForm textFormOf (const ParameterSpec& spec)
{
    const juce::String id { spec.id };

    if (spec.valueText == ValueText::hertz)
        return TextForm::hertz;
    if (spec.valueText == ValueText::percent || id == ParamIds::arpGate || id == ParamIds::arpSwing
        || id == ParamIds::arpSpice)
        return TextForm::percent;
    if (id == ParamIds::synthCutoff)
        return TextForm::wholeHertz;
    if (id == ParamIds::synthAmpDecay)
        return TextForm::seconds;
    if (id == ParamIds::arpOctave)
        return TextForm::signedNumber;
    if (id == ParamIds::arpCcLaneNumber || id == ParamIds::arpCcLane2Number)
        return TextForm::laneDestination;

    return TextForm::number;
}

// The controllers the lane menu names.
struct NamedController
{
    int number;
    const char* name;
};

constexpr NamedController namedControllers[] = { { 1, "Mod" },     { 74, "Cutoff" }, { 71, "Resonance" },
                                                 { 73, "Attack" }, { 75, "Decay" },  { 70, "Character" } };

juce::String laneDestinationText (int destination)
{
    if (destination <= -2)
        return "Off";
    if (destination == -1)
        return "Velocity";

    for (const auto& controller : namedControllers)
        if (controller.number == destination)
            return juce::String (controller.name) + " (CC" + juce::String (destination) + ")";

    return "CC" + juce::String (destination);
}

float laneDestinationFromText (const juce::String& text)
{
    const auto lower = text.trim().toLowerCase();

    if (lower.startsWith ("off"))
        return -2.0f;
    if (lower.startsWith ("vel"))
        return -1.0f;
    if (lower.contains ("cc"))
        return (float) lower.fromLastOccurrenceOf ("cc", false, false).getIntValue();

    for (const auto& controller : namedControllers)
        if (lower == juce::String (controller.name).toLowerCase())
            return (float) controller.number;

    return (float) lower.getIntValue();
}

// With one decimal fewer than the step has where the value needs no more
// ("2.0 Hz" and "25.05 Hz", "0.15 s" and "0.153 s"), so a typed text gives
// the same value back.
juce::String trimmedNumber (float value, int decimals)
{
    auto text = juce::String (value, decimals);
    return text.endsWithChar ('0') ? text.dropLastCharacters (1) : text;
}

// "50%" and "50" are half; so is "0.50", the plain fraction hosts showed
// before: a step is a whole percent, so no one means 0.5 % by it.
float percentFromText (const juce::String& text, float number)
{
    const auto fraction = ! text.containsChar ('%') && text.containsChar ('.') && number <= 1.0f;
    return fraction ? number : number / 100.0f;
}

juce::String textOf (TextForm form, float value)
{
    switch (form)
    {
        case TextForm::signedNumber: return (value >= 0.5f ? "+" : "") + juce::String (juce::roundToInt (value));
        case TextForm::hertz: return trimmedNumber (value, 2) + " Hz";
        case TextForm::wholeHertz: return juce::String (juce::roundToInt (value)) + " Hz";
        case TextForm::percent: return juce::String (juce::roundToInt (value * 100.0f)) + "%";
        case TextForm::seconds: return trimmedNumber (value, 3) + " s";
        case TextForm::laneDestination: return laneDestinationText (juce::roundToInt (value));
        case TextForm::number: break;
    }

    return juce::String (juce::roundToInt (value));
}

// Also what a user types without the unit, or with a leading "+".
float valueOf (TextForm form, const juce::String& text)
{
    const auto number = text.trim().getFloatValue();

    switch (form)
    {
        case TextForm::percent: return percentFromText (text.trim(), number);
        case TextForm::laneDestination: return laneDestinationFromText (text);
        case TextForm::signedNumber:
        case TextForm::hertz:
        case TextForm::wholeHertz:
        case TextForm::seconds:
        case TextForm::number: break;
    }

    return number;
}

// The one source of a number's text, for the host and the window alike, and
// its reverse for a value the host's user types.
template <typename Attributes, typename Value>
Attributes textAttributes (const ParameterSpec& spec)
{
    const auto form = textFormOf (spec);
    return Attributes()
        .withStringFromValueFunction ([form] (Value value, int) { return textOf (form, (float) value); })
        .withValueFromStringFunction ([form] (const juce::String& text) { return (Value) valueOf (form, text); });
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const ParameterSpec& spec)
{
    const juce::ParameterID id { spec.id, spec.version };

    switch (spec.kind)
    {
        case ParameterKind::choice:
        {
            juce::StringArray texts;

            for (int i = 0; i < spec.choiceCount(); ++i)
                texts.add (spec.choices[i]);

            return std::make_unique<CountedParameter<juce::AudioParameterChoice, int>> (id, spec.name, texts, (int) spec.startValue);
        }

        case ParameterKind::integer:
            return std::make_unique<IntegerParameter> (id, spec.name, (int) spec.minimum, (int) spec.maximum, (int) spec.startValue,
                                                       textAttributes<juce::AudioParameterIntAttributes, int> (spec));

        case ParameterKind::toggle:
            return std::make_unique<CountedParameter<juce::AudioParameterBool, bool>> (id, spec.name, spec.startValue > 0.5f);

        case ParameterKind::continuous:
            break;
    }

    const juce::NormalisableRange<float> range { spec.minimum, spec.maximum, spec.interval, spec.skew };
    return std::make_unique<CountedParameter<juce::AudioParameterFloat, float>> (
        id, spec.name, range, spec.startValue, textAttributes<juce::AudioParameterFloatAttributes, float> (spec));
}
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto* spec : ParamSpecs::hostOrder)
        layout.add (makeParameter (*spec));

    if (juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_VST3)
        layout.add (makeParameter (ParamSpecs::bypass));

    return layout;
}
