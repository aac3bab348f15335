#include "generators/PatternGenerator.h"

#include "generators/GeneratorDraws.h"

#include <vector>

namespace PatternGenerator
{
using namespace Draws;

namespace
{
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
} // namespace PatternGenerator
