/*
 * Turns marker positions, amounts and actions into display text. The functions keep no state;
 * describeAction picks a format by action kind and draws on the numeral, sign and value name
 * helpers. The name lists are indexed by paramValue, so their order has to agree with the indices
 * MarkerEdits::currentParamValue returns.
 */
#include "editor/arranger/MarkerText.h"

#include "model/ParameterChoices.h"

#include <cmath>

namespace MarkerText
{
juce::String barStep (double value)
{
    const auto v = juce::roundToInt (value);
    // Step 37 is 37 / 16 + 1 = 3 and 37 % 16 + 1 = 6, shown as "3.6".
    return juce::String (v / 16 + 1) + "." + juce::String (v % 16 + 1);
}

juce::String romanNumeral (int index)
{
    static const char* const numerals[] = { "I", "II", "III", "IV", "V", "VI",
                                            "VII", "VIII", "IX", "X", "XI", "XII" };
    return numerals[juce::jlimit (0, 11, index)];
}

juce::String signedAmount (int amount)
{
    if (amount > 0)
        return "+" + juce::String (amount);

    // Widened to 64 bits before negating, because the lowest int has no positive counterpart in 32
    // bits.
    if (amount < 0)
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) + juce::String (-(juce::int64) amount);

    return "0";
}

namespace
{
juce::StringArray percentSteps (int first, int count)
{
    juce::StringArray names;
    // Entries are 5 % apart, the same spacing as the 0.05 steps used to look up gate and swing:
    // first 1 with count 20 runs from 5% to 100%, first 0 with count 21 from 0% to 100%.
    for (int i = 0; i < count; ++i)
        names.add (juce::String ((first + i) * 5) + "%");
    return names;
}

juce::StringArray numbers (int first, int last, bool withSign)
{
    juce::StringArray names;
    for (int i = first; i <= last; ++i)
        names.add (withSign ? signedAmount (i) : juce::String (i));
    return names;
}
} // namespace

juce::StringArray paramValueNames (int paramKind)
{
    switch (paramKind)
    {
        case ParamKind::input:
        case ParamKind::arpOn: return { "Off", "On" };
        case ParamKind::bass: return ParamChoices::asStringArray (ParamChoices::bassOptions);
        case ParamKind::chordType: return ParamChoices::asStringArray (ParamChoices::chordTypes);
        case ParamKind::voicing: return ParamChoices::asStringArray (ParamChoices::voicings);
        // Five names for indices 0..4: index 0 is minus two, index 2 is "0" and index 4 is "+2".
        case ParamKind::octave: return numbers (-2, 2, true);
        case ParamKind::mode: return ParamChoices::asStringArray (ParamChoices::arpModes);
        case ParamKind::rate: return ParamChoices::asStringArray (ParamChoices::rates);
        case ParamKind::octaves: return numbers (1, 6, false);
        case ParamKind::gate: return percentSteps (1, 20);
        case ParamKind::swing: return percentSteps (0, 21);
        case ParamKind::root: return ParamChoices::asStringArray (ParamChoices::roots);
        case ParamKind::scale: return ParamChoices::asStringArray (ParamChoices::scales);
        default: break;
    }

    return {};
}

juce::String describeAction (const MarkerAction& action)
{
    switch (action.action)
    {
        case ActionKind::scene:
        {
            // Scene targets count from 0, so target 2 reads "Scene 3"; selectedScene and anything
            // above it reads "Selected".
            const auto target = action.sceneTarget >= MarkerAction::selectedScene
                                    ? juce::String ("Selected")
                                    : "Scene " + juce::String (action.sceneTarget + 1);
            return target + (action.sceneContinue ? " (continue)" : " (restart)");
        }

        case ActionKind::param:
        {
            // Kind and value are both limited before they index a list, so an out-of-range value
            // shows the nearest end: a gate value of 30 reads "100%".
            const auto kind = juce::jlimit (0, ParamKind::count - 1, action.paramKind);
            const auto names = paramValueNames (kind);
            return juce::String (ParamKind::labels[kind]) + ": "
                   + names[juce::jlimit (0, names.size() - 1, action.paramValue)];
        }

        case ActionKind::transpose:
            return "Shift " + signedAmount (action.transposeAmount) + (action.transposeUnit == 0 ? " st" : " oct");

        case ActionKind::degree:
            // The amount is a degree index from 0 here, so 3 reads "Degree IV".
            return "Degree " + romanNumeral (action.transposeAmount);

        default:
            break;
    }

    // An unknown action kind gives an empty text.
    return {};
}
} // namespace MarkerText
