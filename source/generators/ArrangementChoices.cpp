#include "generators/ArrangementGenerator.h"

#include "generators/PatternGenerator.h"
#include "model/MarkerAction.h"

#include <vector>

namespace ArrangementGenerator
{
juce::String makeForm (int sectionCount, juce::Random& random)
{
    struct Form
    {
        const char* letters;
        int weight;
    };

    static const std::vector<Form> forms[] {
        { { "AA", 4 }, { "AB", 3 } },
        { { "AAA", 4 }, { "AAB", 3 }, { "ABA", 3 }, { "ABB", 2 }, { "ABC", 1 } },
        { { "AAAA", 4 }, { "AABB", 3 }, { "ABAB", 3 }, { "AABA", 3 }, { "AAAB", 2 }, { "ABBA", 2 },
          { "ABBB", 1 }, { "AABC", 1 }, { "ABCC", 1 } },
    };

    const auto n = sectionCount;

    if (n <= 1)
        return "A";

    if (n <= 4)
    {
        const auto& table = forms[n - 2];
        std::vector<int> weights;

        for (const auto& form : table)
            weights.push_back (form.weight);

        return table[(size_t) PatternGenerator::pickWeighted (weights.data(), (int) weights.size(), random)].letters;
    }

    if (n % 2 == 1 || ! random.nextBool())
    {
        const auto c = n >= 6 ? random.nextInt (3) : random.nextInt (n - 3);
        const auto first = makeForm (c + 2, random);
        return first + makeForm (n - c - 2, random);
    }

    juce::String doubled;

    for (auto letter : makeForm (n / 2, random))
        doubled << juce::String::charToString (letter) << juce::String::charToString (letter);

    return doubled;
}

std::vector<int> pickProgression (int markerCount, juce::Random& random)
{
    static const std::vector<std::vector<int>> progressions[] {
        { { 0, 4 }, { 0, 3 }, { 0, 5 } },
        { { 0, 3, 4 }, { 0, 4, 5 }, { 0, 5, 3 }, { 1, 4, 0 } },
        { { 0, 4, 5, 3 }, { 0, 5, 3, 4 }, { 0, 3, 4, 0 }, { 0, 4, 3, 4 }, { 0, 5, 1, 4 }, { 5, 3, 4, 0 } },
        { { 0, 4, 5, 3, 4 }, { 0, 3, 0, 4, 0 }, { 0, 5, 3, 4, 0 } },
        { { 0, 4, 5, 3, 0, 4 }, { 0, 3, 0, 3, 0, 4 }, { 0, 5, 1, 4, 0, 4 } },
        { { 0, 4, 5, 3, 0, 3, 4 }, { 0, 5, 3, 4, 0, 4, 0 } },
        { { 0, 4, 5, 3, 0, 4, 5, 3 }, { 0, 4, 5, 3, 0, 3, 4, 0 }, { 0, 5, 3, 4, 0, 5, 1, 4 }, { 0, 3, 0, 4, 0, 3, 4, 0 } },
    };

    if (markerCount < 2 || markerCount > 8)
        return {};

    const auto& rows = progressions[markerCount - 2];
    return rows[(size_t) random.nextInt ((int) rows.size())];
}

int substituteDegree (int degree, int previous, int next, juce::Random& random, double chance)
{
    if (! ((double) random.nextFloat() < chance))
        return degree;

    int replacement = degree;

    switch (degree)
    {
        case 4: replacement = 2; break;
        case 3: replacement = 1; break;
        case 0: replacement = 5; break;
        case 5: replacement = 0; break;
        default: return degree;
    }

    if (previous == replacement || next == replacement)
        return degree;

    return replacement;
}

std::vector<int> substituteAlong (const std::vector<int>& progression, juce::Random& random, double chance)
{
    const auto count = progression.size();
    std::vector<int> degrees;

    for (size_t k = 0; k < count; ++k)
    {
        const auto previous = k > 0 ? progression[k - 1] : -1;
        const auto next = k + 1 < count ? progression[k + 1] : -1;
        degrees.push_back (substituteDegree (progression[k], previous, next, random, chance));
    }

    return degrees;
}

ParamOverride pickParamOverride (const Scene& scene, juce::Random& random)
{
    struct KindTable
    {
        int kind;
        int weight;
        std::vector<int> valueWeights;
    };

    static const std::vector<KindTable> kinds {
        { ParamKind::bass, 1, { 8, 6, 1, 1, 1, 0 } },
        { ParamKind::chordType, 6, { 0, 1, 1, 2, 8, 4, 5, 4, 2, 1 } },
        { ParamKind::voicing, 2, { 8, 5, 2, 3, 1, 3, 2 } },
        { ParamKind::octave, 3, { 0, 1, 4, 8, 1 } },
        { ParamKind::mode, 4, { 5, 4, 4, 3, 2, 2, 3, 3, 2, 2, 2, 2, 2, 2, 2, 2 } },
        { ParamKind::octaves, 2, { 4, 5, 3, 2, 1, 0 } },
    };

    std::vector<int> kindWeights;

    for (const auto& table : kinds)
        kindWeights.push_back (table.weight);

    const auto& table = kinds[(size_t) PatternGenerator::pickWeighted (kindWeights.data(), (int) kindWeights.size(), random)];

    int current = 0;

    switch (table.kind)
    {
        case ParamKind::bass:      current = juce::jlimit (0, 5, scene.bass); break;
        case ParamKind::chordType: current = juce::jlimit (0, 9, scene.chordType); break;
        case ParamKind::voicing:   current = juce::jlimit (0, 6, scene.voicing); break;
        case ParamKind::octave:    current = juce::jlimit (0, 4, scene.octave + 2); break;
        case ParamKind::mode:      current = juce::jlimit (0, 15, scene.mode); break;
        default:                   current = juce::jlimit (0, 5, scene.octaves - 1); break;
    }

    const auto pickValue = [&] { return PatternGenerator::pickWeighted (table.valueWeights.data(), (int) table.valueWeights.size(), random); };

    auto value = pickValue();

    for (int retry = 0; retry < 6 && value == current; ++retry)
        value = pickValue();

    return { table.kind, value };
}
} // namespace ArrangementGenerator
