#include "generators/PatternGenerator.h"

#include "engine/Scales.h"
#include "model/SongModel.h"
#include "model/ParameterIds.h"

#include <cmath>

namespace PatternGenerator
{
namespace
{
using Column = std::array<int, gridColumns>;

// Column codes of the grid section, written out to the cell rows at the end.
constexpr int codeRest = 0;
constexpr int codeStep = 1;
constexpr int codeRoot = 2;
constexpr int codeChord = 3;
constexpr int codeDegreeBase = 9;

float limitSpice (float spice) noexcept
{
    return juce::jlimit (0.0f, 1.0f, spice);
}

double draw (juce::Random& random)
{
    return (double) random.nextFloat();
}

// Position of Spice between the calm and mid tables (up to 0.5) or between
// the mid and spicy tables (above).
double blendPosition (float spice) noexcept
{
    const auto s = (double) spice;
    return s <= 0.5 ? juce::jlimit (0.0, 1.0, 2.0 * s) : juce::jlimit (0.0, 1.0, 2.0 * (s - 0.5));
}

template <size_t N>
std::array<int, N> blendWeights (const std::array<int, N>& calm, const std::array<int, N>& mid,
                                 const std::array<int, N>& spicy, float spice)
{
    const auto t = blendPosition (spice);
    const auto& from = spice <= 0.5f ? calm : mid;
    const auto& to = spice <= 0.5f ? mid : spicy;

    std::array<int, N> weights {};

    for (size_t i = 0; i < N; ++i)
        weights[i] = juce::roundToInt ((double) from[i] * (1.0 - t) + (double) to[i] * t);

    return weights;
}

// The spicy end of the tail change, accent and voice-swap chances.
double tailAmount (float s) noexcept
{
    if (s <= 0.1f)
        return 0.0;

    if (s >= 0.2f)
        return 1.0;

    return std::sqrt (((double) s - 0.1) / 0.1);
}

void fillRhythm (Column& codes, int kind, int fromColumn, bool tailMask, juce::Random& random)
{
    for (int i = fromColumn; i < gridColumns; ++i)
        codes[(size_t) i] = rhythmOn (kind, i, tailMask, random) ? codeStep : codeRest;
}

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

// The shape of the base rhythm: every column on at Spice 0, otherwise one of
// seven patterns.
Column baseRhythm (juce::Random& random, float s)
{
    static constexpr int baseKinds[] { 0, 2, 3, 4, 5, 6, 7 };

    Column codes {};
    const auto kind = s > 0.0f ? baseKinds[random.nextInt (7)] : 0;
    fillRhythm (codes, kind, 0, false, random);
    return codes;
}

// At most one change of rhythm from some column on, more likely with Spice.
void changeTail (Column& codes, juce::Random& random, double tail)
{
    for (int j = 2; j < gridColumns; ++j)
    {
        if (draw (random) < tail * 0.15)
        {
            fillRhythm (codes, random.nextInt (6), j, true, random);
            return;
        }
    }
}

void addRootAccents (Column& codes, juce::Random& random, float s)
{
    const auto a = juce::jlimit (0.0, 1.0, (double) s / 0.2);
    const auto accentChance = s > 0.0f ? 0.2 + 0.3 * a : 0.0;
    const auto extraRootChance = s > 0.0f ? 0.02 + 0.03 * a : 0.0;

    if (draw (random) >= accentChance)
        return;

    static const std::vector<int> accentSets[] { { 0 }, { 0, 8 }, { 0, 4, 8, 12 } };

    for (auto column : accentSets[random.nextInt (3)])
        if (codes[(size_t) column] != codeRest)
            codes[(size_t) column] = codeRoot;

    for (auto& code : codes)
        if (code == codeStep && draw (random) < extraRootChance)
            code = codeRoot;
}

void addChordHits (Column& codes, juce::Random& random, float s)
{
    const auto t = blendPosition (s);
    const auto lowSpice = s <= 0.5f;
    const auto chordChance = lowSpice ? 0.2 * t : 0.2 * (1.0 - t) + 0.25 * t;
    const auto extraChordChance = lowSpice ? 0.02 * t : 0.02;

    if (draw (random) >= chordChance)
        return;

    static const std::vector<int> chordSets[] { { 4, 12 }, { 2, 6, 10, 14 }, { 6, 14 }, { 7, 15 }, { 13, 15 }, { 15 } };

    for (auto column : chordSets[random.nextInt (6)])
        if (codes[(size_t) column] != codeRest)
            codes[(size_t) column] = codeChord;

    for (auto& code : codes)
        if (code != codeRest && draw (random) < extraChordChance)
            code = codeChord;
}

// Now and then exchanges root and chord, or shuffles all three voices.
void swapVoices (Column& codes, juce::Random& random, float s)
{
    const auto swapChance = s <= 0.5f ? 0.1 * blendPosition (s) : 0.1;

    if (draw (random) >= swapChance)
        return;

    std::array<int, 4> mapping { 0, codeStep, codeRoot, codeChord };

    if (draw (random) < 0.7)
    {
        mapping[codeRoot] = codeChord;
        mapping[codeChord] = codeRoot;
    }
    else
    {
        std::swap (mapping[(size_t) (1 + random.nextInt (3))], mapping[3]);
        std::swap (mapping[(size_t) (1 + random.nextInt (2))], mapping[2]);
    }

    for (auto& code : codes)
        if (code != codeRest)
            code = mapping[(size_t) code];
}

// Turns some sounding columns into scale degrees, now and then moving
// stepwise from the previous degree.
void placeDegrees (Column& codes, juce::Random& random, float s, int degreeCount)
{
    const auto n = juce::jlimit (1, 12, degreeCount);
    const auto degreeChance = (double) s * 0.25;
    int previous = -1;

    for (size_t i = 0; i < codes.size(); ++i)
    {
        if (codes[i] == codeRest)
            continue;

        if (draw (random) >= (i == 0 ? degreeChance / 3.0 : degreeChance))
            continue;

        int degree = 0;

        if (s >= 0.2f && previous > 0 && draw (random) < 0.2)
        {
            const auto distance = draw (random) < 0.7 ? 1 : 2;
            degree = previous + (random.nextBool() ? distance : -distance);

            while (degree > n)
                degree -= n;

            while (degree < 1)
                degree += n;
        }
        else
        {
            degree = pickDegree (random, s, n);
        }

        codes[i] = codeDegreeBase + degree;
        previous = degree;
    }
}

void writeColumnCodes (const Column& codes, Scene& scene)
{
    for (size_t i = 0; i < codes.size(); ++i)
    {
        for (auto& row : scene.cells)
            row[i] = 0;

        const auto code = codes[i];

        if (code == codeStep)
            scene.cells[GridRow::step][i] = 1;
        else if (code == codeRoot)
            scene.cells[GridRow::root][i] = 1;
        else if (code == codeChord)
            scene.cells[GridRow::chord][i] = 1;
        else if (code > codeDegreeBase)
        {
            // Cell value 8 is the octave, so degrees from 8 on are stored one higher.
            const auto degree = code - codeDegreeBase;
            scene.cells[GridRow::degree][i] = degree <= 7 ? degree : degree + 1;
        }
    }
}

void generateGrid (Scene& scene, juce::Random& random, float s, int degreeCount)
{
    auto codes = baseRhythm (random, s);
    changeTail (codes, random, tailAmount (s));
    addRootAccents (codes, random, s);
    addChordHits (codes, random, s);
    swapVoices (codes, random, s);
    placeDegrees (codes, random, s, degreeCount);
    writeColumnCodes (codes, scene);

    // A fresh grid holds no tied notes.
    for (auto& row : scene.ties)
        row.fill (0);
}

void randomWalk (std::array<double, gridColumns>& v, juce::Random& random)
{
    v[0] = draw (random) * 1.6 - 0.8;

    for (size_t i = 1; i < v.size(); ++i)
        v[i] = juce::jlimit (-1.0, 1.0, v[i - 1] + draw (random) * 0.6 - 0.3);
}

void motif (std::array<double, gridColumns>& v, juce::Random& random)
{
    const auto length = random.nextInt (2) == 1 ? 8 : 4;
    std::vector<double> values ((size_t) length);

    for (auto& value : values)
        value = draw (random) * 2.0 - 1.0;

    for (int repetition = 0; repetition < gridColumns / length; ++repetition)
    {
        const auto change = repetition == 0 ? 0 : random.nextInt (5);
        const auto amount = draw (random) * 0.2 + 0.3;

        for (int k = 0; k < length; ++k)
        {
            auto value = values[(size_t) (change == 3 ? length - 1 - k : k)];

            if (change == 1)
                value += amount;
            else if (change == 2)
                value -= amount;
            else if (change == 4)
                value = -value;

            v[(size_t) (repetition * length + k)] = juce::jlimit (-1.0, 1.0, value);
        }
    }
}

void fourPulses (std::array<double, gridColumns>& v, juce::Random& random)
{
    const auto polarity = random.nextInt (2);
    const auto r = random.nextInt (100);
    const auto offset = r < 15 ? 1 : r < 30 ? 2 : r < 45 ? 3 : 0;
    const auto decayDraw = draw (random);
    auto tail = random.nextInt (3);
    const auto e = draw (random);

    std::array<double, 4> heights {};

    for (size_t p = 0; p < heights.size(); ++p)
    {
        heights[p] = draw (random) * 0.3 + 0.7;

        if (polarity == 0 && p % 2 == 1)
            heights[p] = -heights[p];
    }

    std::array<bool, gridColumns> written {};

    if (decayDraw < 0.6)
    {
        tail += 2;
        const auto decay = e * 0.35 + 0.4;

        for (size_t p = 0; p < heights.size(); ++p)
        {
            for (int k = 1; k <= tail; ++k)
            {
                const auto step = (size_t) ((offset + 4 * (int) p + k) % gridColumns);
                v[step] = heights[p] * std::pow (decay, k);
                written[step] = true;
            }
        }
    }

    for (size_t p = 0; p < heights.size(); ++p)
    {
        const auto step = (size_t) (offset + 4 * (int) p);
        v[step] = heights[p];
        written[step] = true;
    }

    for (size_t i = 0; i < v.size(); ++i)
        if (! written[i])
            v[i] = draw (random) * 0.4 - 0.2;
}

void breakpoints (std::array<double, gridColumns>& v, juce::Random& random)
{
    const auto count = 4 + random.nextInt (4);
    std::vector<std::pair<int, double>> points;

    for (int i = 0; i < count; ++i)
    {
        auto height = draw (random) * 0.2 + 0.8;

        if (random.nextInt (2) == 1)
            height = -height;

        points.emplace_back (i * gridColumns / count, height);
    }

    const auto e = draw (random);
    const auto tail = random.nextInt (3);
    const auto factor = draw (random) * 0.35 + 0.4;

    std::array<bool, gridColumns> written {};

    // A decay runs towards the end of the lane, not round into its start.
    if (e < 0.6)
    {
        for (const auto& [position, height] : points)
        {
            for (int k = 1; k <= tail + 2 && position + k < gridColumns; ++k)
            {
                v[(size_t) (position + k)] = height * std::pow (factor, k);
                written[(size_t) (position + k)] = true;
            }
        }
    }

    for (const auto& [position, height] : points)
    {
        v[(size_t) position] = height;
        written[(size_t) position] = true;
    }

    for (size_t i = 0; i < v.size(); ++i)
        if (! written[i])
            v[i] = draw (random) * 0.1 - 0.05;
}

void curve (std::array<double, gridColumns>& v, juce::Random& random)
{
    const auto kind = random.nextInt (5);
    const auto phase = draw (random);

    for (size_t i = 0; i < v.size(); ++i)
    {
        const auto x = (double) i / 15.0;
        double base = 0.0;

        switch (kind)
        {
            case 0:  base = 2.0 * x - 1.0; break;
            case 1:  base = 1.0 - 2.0 * x; break;
            case 2:  base = 8.0 * x * (1.0 - x) - 1.0; break;
            case 3:  base = 1.0 - 8.0 * x * (1.0 - x); break;
            default: base = std::sin (juce::MathConstants<double>::twoPi * (2.0 * x + phase)); break;
        }

        v[i] = juce::jlimit (-1.0, 1.0, base + draw (random) * 0.16 - 0.08);
    }
}
} // namespace

bool rhythmOn (int kind, int column, bool tailMask, juce::Random& random)
{
    switch (kind)
    {
        case 0: return true;
        case 1: return column % 2 == 1;
        case 2: return column % 2 == 0;
        case 3: return column % 4 != 3;
        case 4: return column <= 13 && (((tailMask ? 0x2D2C : 0x2D2D) >> column) & 1) != 0;
        case 5:
        {
            const auto u = draw (random);
            const auto v = draw (random);
            return 0.4 + 0.4 * u > v;
        }
        case 6: return ((0x5B >> (column % 8)) & 1) != 0;
        case 7: return ((0x49 >> (column % 8)) & 1) != 0;
        default: return false;
    }
}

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

int pickLaneTarget (juce::Random& random, int avoid)
{
    static constexpr int targets[3] { laneVelocity, cutoffController, decayController };

    const auto f = draw (random);
    auto index = f < 0.6 ? 0 : f < 0.9 ? 1 : 2;

    if (targets[index] == avoid)
        index = (index + 1) % 3;

    return targets[index];
}

bool wantsSecondLane (juce::Random& random, float spice)
{
    if (spice <= 0.85f)
        return false;

    return draw (random) < ((double) spice - 0.85) * (1.0 / 3.0) / 0.15;
}

void raiseLaneFloor (Lane& lane, juce::Random& random, int largestFloor)
{
    const auto floor = random.nextInt (juce::jmax (1, largestFloor + 1));

    if (floor == 0)
        return;

    for (auto& value : lane)
    {
        const auto v = (double) juce::jlimit (0, 127, value);
        value = juce::jlimit (0, 127, juce::roundToInt (v * (127.0 - floor) / 127.0 + floor));
    }
}

void generateLane (Lane& lane, juce::Random& random)
{
    std::array<double, gridColumns> v {};

    switch (random.nextInt (5))
    {
        case 0:  randomWalk (v, random); break;
        case 1:  motif (v, random); break;
        case 2:  fourPulses (v, random); break;
        case 3:  breakpoints (v, random); break;
        default: curve (v, random); break;
    }

    for (size_t i = 0; i < lane.size(); ++i)
        lane[i] = juce::jlimit (0, 127, juce::roundToInt ((v[i] + 1.0) * 0.5 * 127.0));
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

void mutateGridCell (juce::Random& random, float spice, int columnCount, int degreeCount, GridCells& cells)
{
    enum Voice { rest, step, root, chord, degree, voiceCount };

    const auto s = limitSpice (spice);
    const auto tail = tailAmount (s);
    const auto column = (size_t) random.nextInt (juce::jlimit (1, gridColumns, columnCount));

    int occupant = -1;

    for (int row = 0; row < gridRows && occupant < 0; ++row)
        if (cells[(size_t) row][column] != 0)
            occupant = row;

    std::array<int, voiceCount> weights { 100,
                                          juce::roundToInt ((8.0 - 6.0 * (double) s) * 100.0),
                                          200,
                                          juce::roundToInt (200.0 * tail),
                                          juce::roundToInt (800.0 * (double) s) };

    if (occupant == GridRow::step)
        weights[step] = 0;
    else if (occupant == GridRow::root)
        weights[root] = 0;
    else if (occupant == GridRow::chord)
        weights[chord] = 0;
    else if (occupant >= 0)
        weights[degree] = 0;

    int sum = 0;

    for (auto w : weights)
        sum += w;

    if (sum <= 0)
        return;

    const auto voice = pickWeighted (weights.data(), voiceCount, random);

    for (auto& row : cells)
        row[column] = 0;

    switch (voice)
    {
        case step:  cells[GridRow::step][column] = 1; break;
        case root:  cells[GridRow::root][column] = 1; break;
        case chord: cells[GridRow::chord][column] = 1; break;
        case degree:
        {
            const auto d = juce::jlimit (1, 12, pickDegree (random, s, degreeCount));
            cells[GridRow::degree][column] = d > 7 ? d + 1 : d;
            break;
        }
        default: break;
    }
}

void clearTiesUnderNewNotes (const GridCells& before, const GridCells& after, GridTies& ties, int gridLength)
{
    const auto n = juce::jlimit (1, gridColumns, gridLength);

    for (size_t row = 0; row < (size_t) gridRows; ++row)
    {
        for (int j = 0; j < n; ++j)
        {
            const auto col = (size_t) j;

            if (before[row][col] != 0 || after[row][col] == 0 || ties[row][col] == 0)
                continue;

            ties[row][col] = 0;

            // The tied columns after it held the old note; they must not
            // now lengthen the new one.
            for (int k = 1; k < n; ++k)
            {
                const auto next = (size_t) ((j + k) % n);

                if (after[row][next] != 0 || ties[row][next] == 0)
                    break;

                ties[row][next] = 0;
            }
        }
    }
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
