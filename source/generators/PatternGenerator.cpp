#include "generators/PatternGenerator.h"

#include "engine/Scales.h"
#include "generators/GeneratorDraws.h"
#include "model/ParameterIds.h"
#include "model/SongModel.h"

#include <cmath>

namespace PatternGenerator
{
using namespace Draws;

namespace
{
void generateArp (Scene& scene, juce::Random& random, float s)
{
    static constexpr std::array<int, 16> calmModes { 20, 20, 15, 10, 5, 5, 5, 4, 3, 2, 2, 2, 2, 2, 2, 1 };
    static constexpr std::array<int, 16> midModes { 7, 7, 7, 7, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 6 };
    static constexpr std::array<int, 16> spicyModes { 4, 4, 4, 4, 5, 5, 6, 6, 6, 10, 10, 8, 8, 10, 8, 3 };

    const auto modes = blendWeights (calmModes, midModes, spicyModes, s);
    scene.mode = pickWeighted (modes.data(), (int) modes.size(), random);

    const auto f = draw (random);
    scene.octaves = f < 0.4 ? 1 : f < 0.8 ? 2 : f < 0.95 ? 3 : 4;

    scene.gate = (float) (std::sqrt (draw (random)) * 0.8 + 0.2);

    static constexpr std::array<int, 14> steadyRates { 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    static constexpr std::array<int, 14> spicyRates { 1, 0, 0, 95, 0, 0, 4, 0, 0, 0, 0, 0, 0, 0 };

    const auto rates = blendWeights (steadyRates, steadyRates, spicyRates, s);
    scene.rate = pickWeighted (rates.data(), (int) rates.size(), random);
    scene.syncedRate = scene.rate;
}

void generateInput (Scene& scene, juce::Random& random, float s)
{
    auto f = draw (random);
    scene.bass = f < 0.5 ? 0 : f < 0.9 ? 1 : 2 + random.nextInt (4);

    static constexpr std::array<int, 10> steadyTypes { 1, 2, 3, 3, 80, 4, 4, 1, 1, 1 };
    static constexpr std::array<int, 10> spicyTypes { 1, 2, 3, 5, 30, 20, 23, 10, 5, 1 };

    const auto types = blendWeights (steadyTypes, steadyTypes, spicyTypes, s);
    scene.chordType = pickWeighted (types.data(), (int) types.size(), random);

    // With no chord and no bass nothing would sound.
    if (scene.chordType == 0 && scene.bass == 0)
        scene.bass = 1;

    f = draw (random);
    scene.voicing = f < 0.8 ? 0 : f < 0.95 ? 1 : 2 + random.nextInt (5);

    f = draw (random);
    scene.octave = f < 0.85 ? 0 : f < 0.93 ? -1 : f < 0.99 ? 1 : f < 0.995 ? 2 : -2;
}
} // namespace

int pickWeighted (const int* weights, int count, juce::Random& random)
{
    int sum = 0;

    for (int i = 0; i < count; ++i)
        sum += weights[i];

    if (sum <= 0)
        return 0;

    auto r = random.nextInt (sum);

    for (int i = 0; i < count; ++i)
    {
        if (r < weights[i])
            return i;

        r -= weights[i];
    }

    return count - 1;
}

int pickRoot (int currentRoot, juce::Random& random)
{
    static constexpr int keyWeights[12] { 10, 2, 10, 2, 2, 10, 2, 10, 2, 10, 2, 2 };
    static constexpr int fifthsForInterval[12] { 0, 5, 2, 3, 4, 1, 6, 1, 4, 3, 2, 5 };
    static constexpr int closeness[7] { 0, 30, 10, 15, 5, 3, 2 };

    currentRoot = juce::jlimit (0, 12, currentRoot);

    std::array<int, 13> weights {};
    int sum = 0;

    for (int candidate = 1; candidate <= 12; ++candidate)
    {
        auto weight = keyWeights[candidate - 1];

        if (currentRoot != 0)
            weight *= closeness[fifthsForInterval[(candidate - currentRoot + 12) % 12]];

        weights[(size_t) candidate] = weight;
        sum += weight;
    }

    if (sum < 1)
        return currentRoot;

    return pickWeighted (weights.data(), (int) weights.size(), random);
}

int pickScale (int currentScale, juce::Random& random)
{
    std::array<int, 16> weights { 30, 30, 8, 1, 3, 8, 1, 3, 2, 1, 1, 15, 15, 4, 0, 0 };

    currentScale = juce::jlimit (0, 15, currentScale);
    weights[(size_t) currentScale] = 0;

    int sum = 0;

    for (auto w : weights)
        sum += w;

    if (sum <= 0)
        return currentScale;

    return pickWeighted (weights.data(), (int) weights.size(), random);
}

int pickDegree (juce::Random& random, float spice, int degreeCount)
{
    if (degreeCount <= 0)
        return 1;

    if (degreeCount != 7)
        return 1 + random.nextInt (juce::jmin (degreeCount, 12));

    static constexpr int spicyWeights[7] { 7, 4, 5, 1, 7, 4, 2 };
    static constexpr int calmWeights[7] { 7, 4, 5, 0, 7, 4, 0 };
    return 1 + pickWeighted (spice > 0.1f ? spicyWeights : calmWeights, 7, random);
}

void generateScene (Scene& scene, juce::Random& random, float spice, const SceneReroll& reroll)
{
    const auto s = limitSpice (spice);

    if (reroll.arp)
        generateArp (scene, random, s);

    if (reroll.input)
        generateInput (scene, random, s);

    if (reroll.grid)
        generateGrid (scene, random, s, reroll.degreeCount);

    for (size_t i = 0; i < (size_t) laneCount; ++i)
    {
        const auto target = reroll.laneTargets[i];

        if (target == laneOff)
            continue;

        generateLane (scene.ccLanes[i], random);

        // Velocities and a decay controller near 0 would mute the notes.
        if (target == laneVelocity)
            raiseLaneFloor (scene.ccLanes[i], random, 48);
        else if (target == decayController)
            raiseLaneFloor (scene.ccLanes[i], random, 32);
    }
}

int chordRowTypeFor (float f, int chordType) noexcept
{
    if (f < 0.55f)
        return chordType < 4 ? 3 : 0;

    if (f < 0.61f) return 1;
    if (f < 0.67f) return 2;
    if (f < 0.79f) return 3;
    if (f < 0.85f) return 4;
    if (f < 0.91f) return 5;
    if (f < 0.95f) return 6;
    if (f < 0.98f) return 7;
    return 8;
}

float continueChance (float spice) noexcept
{
    const auto s = limitSpice (spice);
    return s <= 0.2f ? s / 0.2f * 0.5f : 0.5f + (s - 0.2f) / 0.8f * 0.35f;
}

float spiceOf (const SongModel& song)
{
    return limitSpice (song.plainValue (ParamIds::arpSpice));
}

int degreeCountOf (const SongModel& song)
{
    return currentScaleSize (juce::jlimit (0, 12, song.intValue (ParamIds::root)),
                             juce::jlimit (0, 15, song.intValue (ParamIds::scale)),
                             song.customScale());
}

int gridLengthOf (const SongModel& song)
{
    return juce::jlimit (1, gridColumns, song.intValue (ParamIds::arpGridLength) + 1);
}
} // namespace PatternGenerator
