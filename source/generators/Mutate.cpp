/*
 * Changes the live scene at random in one to four small steps. The allowed scope and Spice give
 * each section a weight, and every round draws one section from those weights and applies a single
 * change to it. Parameters move through the step and nudge helpers, while grid and modulation lane
 * changes go through editLive. Once the rounds end, a last pass over the live layer drops tie
 * flags that the new cells left without a note.
 */
#include "generators/Mutate.h"

#include "generators/GridEdit.h"
#include "generators/PatternGenerator.h"
#include "generators/RandomizeScope.h"
#include "model/SongModel.h"
#include "model/ParameterIds.h"

#include <cmath>

namespace
{
// The order is shared by the allowed and weights arrays in mutateCurrentScene, which are filled by
// position, so a new entry must go into all three at the same place.
enum Category { grid, input, arp, modulation, swing, rootScale, categoryCount };

// Expects current inside a range of at least two values, which both callers check. With one value,
// turning back would itself leave the range. At 0 in 0..3, a draw of -1 gives 1.
int stepWithin (int current, int lowest, int highest, juce::Random& random)
{
    const auto direction = random.nextBool() ? 1 : -1;
    const auto candidate = current + direction;

    if (candidate < lowest || candidate > highest)
        return current - direction;

    return candidate;
}

bool laneHasSteps (const PatternGenerator::Lane& lane, int length)
{
    for (int i = 0; i < length; ++i)
        if (lane[(size_t) i] >= 0)
            return true;

    return false;
}

// Changes one step among the first length columns. A negative value marks an unset step, which
// gets a fresh value from 0..127 instead of a move.
void mutateLane (PatternGenerator::Lane& lane, int length, float s, juce::Random& random)
{
    auto& value = lane[(size_t) random.nextInt (length)];

    if (value < 0)
    {
        value = random.nextInt (128);
        return;
    }

    // The largest move grows from 8 at Spice 0 to 38 at Spice 1; at 0.5 it is 23, so the step
    // moves by 1 to 23.
    const auto range = juce::roundToInt ((double) s * 30.0 + 8.0);
    const auto direction = random.nextBool() ? 1 : -1;
    const auto old = juce::jlimit (0, 127, value);
    auto moved = juce::jlimit (0, 127, old + direction * (random.nextInt (range) + 1));

    // A value pinned at 0 or 127 would not move, so it goes the other way by a newly drawn
    // distance.
    if (moved == old)
        moved = juce::jlimit (0, 127, old - direction * (random.nextInt (range) + 1));

    value = moved;
}

void applyCategory (int category, SongModel& song, float s, int length, int degreeCount, juce::Random& random)
{
    using namespace ParamIds;

    switch (category)
    {
        case grid:
        {
            song.editLive ([&] (LiveLayer& live) {
                // The copy must be taken before the mutation, because new notes are recognised by
                // comparing the two grids.
                const auto before = live.cells;
                PatternGenerator::mutateGridCell (random, s, length, degreeCount, live.cells);
                PatternGenerator::clearTiesUnderNewNotes (before, live.cells, live.ties, length);
            });
            break;
        }

        case input:
            switch (random.nextInt (4))
            {
                case 0:  stepChoice (song, arpChordType, random); break;
                case 1:  stepChoice (song, arpAddBass, random); break;
                case 2:  stepChoice (song, arpVoicing, random); break;
                default: stepInt (song, arpOctave, random); break;
            }
            break;

        case arp:
            switch (random.nextInt (4))
            {
                case 0:  stepChoice (song, arpMode, random); break;
                case 1:  stepChoice (song, arpChordRowType, random); break;
                case 2:  stepInt (song, arpOctaves, random); break;
                default: nudgeFloat (song, arpGate, s * 0.2f + 0.08f, random); break;
            }
            break;

        case modulation:
            song.editLive ([&] (LiveLayer& live) { mutateLane (live.lanes[0], length, s, random); });
            break;

        case swing:
            nudgeFloat (song, arpSwing, s * 0.1f + 0.06f, random);
            break;

        case rootScale:
            if (random.nextBool())
                song.setPlainValue (root, (float) PatternGenerator::pickRoot (juce::jlimit (0, 12, song.intValue (root)), random));
            else
                song.setPlainValue (scale, (float) PatternGenerator::pickScale (juce::jlimit (0, 15, song.intValue (scale)), random));
            break;

        default:
            break;
    }
}
} // namespace

void stepChoice (SongModel& song, const char* parameterId, juce::Random& random)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (song.parameters().getParameter (parameterId));

    // The cast gives null for a parameter of another type as well as for a null pointer. A single
    // choice leaves nowhere to step.
    if (choice == nullptr || choice->choices.size() < 2)
        return;

    const auto next = stepWithin (choice->getIndex(), 0, choice->choices.size() - 1, random);
    song.setPlainValue (parameterId, (float) next);
}

void stepInt (SongModel& song, const char* parameterId, juce::Random& random)
{
    auto* integer = dynamic_cast<juce::AudioParameterInt*> (song.parameters().getParameter (parameterId));

    if (integer == nullptr)
        return;

    const auto range = integer->getRange();

    if (range.getLength() < 1)
        return;

    const auto next = stepWithin (integer->get(), range.getStart(), range.getEnd(), random);
    song.setPlainValue (parameterId, (float) next);
}

void nudgeFloat (SongModel& song, const char* parameterId, float amount, juce::Random& random)
{
    auto* parameter = dynamic_cast<juce::AudioParameterFloat*> (song.parameters().getParameter (parameterId));

    if (parameter == nullptr)
        return;

    const auto& range = parameter->range;
    const auto current = parameter->get();
    const auto direction = random.nextBool() ? 1.0f : -1.0f;
    auto next = juce::jlimit (range.start, range.end, current + direction * amount);

    // Clamping left the value where it was, so the nudge turns round: in 0..1, a value of 1 nudged
    // up by 0.1 ends at 0.9.
    if (std::abs (next - current) < 0.000001f)
        next = juce::jlimit (range.start, range.end, current - direction * amount);

    song.setPlainValue (parameterId, next);
}

EditFeedback mutateCurrentScene (SongModel& song, juce::Random& random)
{
    const auto s = PatternGenerator::spiceOf (song);
    const auto scope = RandomizeScope::limit (song.intValue (ParamIds::arpRandomizeScope));
    const auto flags = RandomizeScope::flagsFor (scope);
    const auto length = PatternGenerator::gridLengthOf (song);
    const auto degreeCount = PatternGenerator::degreeCountOf (song);

    const bool allowed[categoryCount] { flags.grid, flags.input, flags.arp, flags.modulation, flags.swing, flags.rootScale };
    // A lane with no set step inside the grid length is left out, unless modulation is the only
    // section in scope.
    const auto modulationUseful = scope == RandomizeScope::modulationOnly || laneHasSteps (song.liveLanes()[0], length);

    // With everything allowed and a lane in use, the weights add up to 100 at Spice 1 and 90 at
    // Spice 0. Root and scale stay at 0 here, so they change only through the equal weights below.
    std::array<float, categoryCount> weights { allowed[grid] ? 65.0f : 0.0f,
                                               allowed[input] ? 10.0f : 0.0f,
                                               allowed[arp] ? 15.0f : 0.0f,
                                               allowed[modulation] && modulationUseful ? 8.0f * s : 0.0f,
                                               allowed[swing] ? 2.0f * s : 0.0f,
                                               0.0f };

    auto total = 0.0f;

    for (auto w : weights)
        total += w;

    // The "only" scopes whose weights vanish still mutate what they name.
    if (total <= 0.0f)
    {
        total = 0.0f;

        for (size_t i = 0; i < weights.size(); ++i)
        {
            weights[i] = allowed[i] ? 1.0f : 0.0f;
            total += weights[i];
        }
    }

    // No section is allowed, so the song is left untouched.
    if (total <= 0.0f)
        return { "Mutated", "action.mutate" };

    const auto chance = PatternGenerator::continueChance (s);

    // At Spice 0 the chance is 0 and one change is made. At Spice 1 it is 0.85, so all four happen
    // about 61% of the time.
    for (int changes = 1;; ++changes)
    {
        auto remainder = random.nextFloat() * total;
        int chosen = -1;

        for (int i = 0; i < categoryCount; ++i)
        {
            if (weights[(size_t) i] <= 0.0f)
                continue;

            // Set before the subtraction, so if rounding keeps the remainder from going negative,
            // the last weighted section is still chosen. With weights 65, 10 and 15, a remainder
            // of 70 drops to 5, then -5, and picks the second.
            chosen = i;
            remainder -= weights[(size_t) i];

            if (remainder < 0.0f)
                break;
        }

        applyCategory (chosen, song, s, length, degreeCount, random);

        if (changes >= 4 || random.nextFloat() >= chance)
            break;
    }

    song.editLive ([length] (LiveLayer& live) { GridEdit::normaliseAllTies (live.cells, live.ties, length); });
    return { "Mutated", "action.mutate" };
}
