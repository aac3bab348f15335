#include "processor/BlockSettings.h"

#include "model/ParameterTable.h"

namespace
{
template <typename Value>
struct Field
{
    const ParameterSpec& spec;
    Value BlockSettings::*member;
};

namespace P = ParamSpecs;
using S = BlockSettings;

constexpr Field<int> wholeNumberFields[] = {
    { P::midiChannel, &S::midiChannel },
    { P::root, &S::rootChoice },
    { P::scale, &S::scaleChoice },
    { P::arpChordType, &S::chordType },
    { P::arpVoicing, &S::voicing },
    { P::arpAddBass, &S::bass },
    { P::arpOctave, &S::octave },
    { P::arpRate, &S::rate },
    { P::globalTranspose, &S::globalTransposeChoice },
    { P::velocityMode, &S::velocityMode },
};

constexpr Field<bool> switchFields[] = {
    { P::latch, &S::latch },
    { P::arpInputEnabled, &S::inputEnabled },
    { P::arpEnabled, &S::arpEnabled },
    { P::autoplay, &S::autoplay },
    { P::arpArrangerEnabled, &S::arrangerEnabled },
    { P::arpTies, &S::ties },
    { P::synthEnabled, &S::synthEnabled },
};

constexpr Field<float> valueFields[] = {
    { P::arpRandomize, &S::randomizeValue },
    { P::arpMutate, &S::mutateValue },
    { P::arpFreeHz, &S::freeHz },
    { P::arpSwing, &S::swing },
    { P::synthCutoff, &S::synthCutoff },
    { P::synthCharacter, &S::synthCharacter },
    { P::synthEnvAmt, &S::synthEnvAmount },
    { P::synthAmpDecay, &S::synthAmpDecay },
    { P::synthSpace, &S::synthSpace },
};

} // namespace

BlockParameterSource::BlockParameterSource (juce::AudioProcessorValueTreeState& parameters)
{
    auto resolve = [&parameters] (const auto& fields, std::vector<Slot>& slots) {
        for (const auto& field : fields)
            slots.push_back ({ parameters.getRawParameterValue (field.spec.id), field.spec.defaultValue });
    };

    resolve (wholeNumberFields, wholeNumbers);
    resolve (switchFields, switches);
    resolve (valueFields, values);
}

BlockSettings BlockParameterSource::read() const noexcept
{
    BlockSettings settings {};

    for (size_t i = 0; i < std::size (wholeNumberFields); ++i)
        settings.*(wholeNumberFields[i].member) = (int) wholeNumbers[i].get();

    for (size_t i = 0; i < std::size (switchFields); ++i)
        settings.*(switchFields[i].member) = switches[i].get() > 0.5f;

    for (size_t i = 0; i < std::size (valueFields); ++i)
        settings.*(valueFields[i].member) = values[i].get();

    return settings;
}
