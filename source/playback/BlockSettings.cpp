#include "playback/BlockSettings.h"

#include "model/ParameterTable.h"

#include <utility>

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

BlockParameterSource::BlockParameterSource (juce::AudioProcessorValueTreeState& tree)
{
    auto resolve = [&tree] (const auto& fields, std::vector<Slot>& slots) {
        for (const auto& field : fields)
            slots.push_back ({ tree.getParameter (field.spec.id), field.spec.defaultValue });
    };

    resolve (wholeNumberFields, wholeNumbers);
    resolve (switchFields, switches);
    resolve (valueFields, values);
}

namespace
{
// Unrolled over the constant table, so that every field is one load and
// one store.
template <typename Value, size_t count, typename Slots, typename Convert, size_t... index>
void readFields (BlockSettings& settings, const Field<Value> (&fields)[count], const Slots& slots, Convert convert,
                 std::index_sequence<index...>) noexcept
{
    ((settings.*(fields[index].member) = convert (slots[index].get())), ...);
}

template <typename Value, size_t count, typename Slots, typename Convert>
void readFields (BlockSettings& settings, const Field<Value> (&fields)[count], const Slots& slots, Convert convert) noexcept
{
    readFields (settings, fields, slots, convert, std::make_index_sequence<count>());
}
} // namespace

void BlockParameterSource::readAll (juce::uint32 moves) noexcept
{
    movesRead = moves;
    readOnce = true;
    readFields (settings, wholeNumberFields, wholeNumbers, [] (float value) { return (int) value; });
    readFields (settings, switchFields, switches, [] (float value) { return value > 0.5f; });
    readFields (settings, valueFields, values, [] (float value) { return value; });
}
