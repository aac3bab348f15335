#include "processor/ParameterLayout.h"

#include "history/ParameterMoves.h"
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

juce::String percentText (float value, int) { return juce::String (juce::roundToInt (value * 100.0f)) + "%"; }
juce::String hertzText (float value, int) { return juce::String (value, 1) + " Hz"; }

juce::AudioParameterFloatAttributes floatAttributes (ValueText text)
{
    switch (text)
    {
        case ValueText::hertz: return juce::AudioParameterFloatAttributes().withStringFromValueFunction (hertzText);
        case ValueText::percent: return juce::AudioParameterFloatAttributes().withStringFromValueFunction (percentText);
        case ValueText::plain: break;
    }

    return {};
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
            return std::make_unique<IntegerParameter> (id, spec.name, (int) spec.minimum, (int) spec.maximum, (int) spec.startValue);

        case ParameterKind::toggle:
            return std::make_unique<CountedParameter<juce::AudioParameterBool, bool>> (id, spec.name, spec.startValue > 0.5f);

        case ParameterKind::continuous:
            break;
    }

    const juce::NormalisableRange<float> range { spec.minimum, spec.maximum, spec.interval, spec.skew };
    return std::make_unique<CountedParameter<juce::AudioParameterFloat, float>> (id, spec.name, range, spec.startValue,
                                                        floatAttributes (spec.valueText));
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
