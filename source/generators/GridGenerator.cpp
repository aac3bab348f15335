#include "generators/PatternGenerator.h"

#include "generators/GeneratorDraws.h"

namespace PatternGenerator
{
using namespace Draws;

namespace
{
using Column = std::array<int, gridColumns>;

// Column codes of the grid section, written out to the cell rows at the end.
constexpr int codeRest = 0;
constexpr int codeStep = 1;
constexpr int codeRoot = 2;
constexpr int codeChord = 3;
constexpr int codeDegreeBase = 9;

void fillRhythm (Column& codes, int kind, int fromColumn, bool tailMask, juce::Random& random)
{
    for (int i = fromColumn; i < gridColumns; ++i)
        codes[(size_t) i] = rhythmOn (kind, i, tailMask, random) ? codeStep : codeRest;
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
} // namespace

void generateGrid (Scene& scene, juce::Random& random, float spice, int degreeCount)
{
    const auto s = limitSpice (spice);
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
} // namespace PatternGenerator
