#include "generators/Randomize.h"

#include "generators/PatternGenerator.h"
#include "generators/RandomizeScope.h"
#include "model/SongModel.h"
#include "model/ParameterIds.h"
#include "model/SongRate.h"

#include <cmath>

EditFeedback randomizeCurrentScene (SongModel& song, juce::Random& random)
{
    using namespace PatternGenerator;

    const auto s = spiceOf (song);
    const auto scope = RandomizeScope::limit (song.intValue (ParamIds::arpRandomizeScope));
    const auto flags = RandomizeScope::flagsFor (scope);
    auto work = song.captureLiveScene();

    auto lane0Target = laneOff;
    auto lane1Target = laneOff;

    if (flags.modulation)
    {
        const auto generate = scope == RandomizeScope::modulationOnly
                           || (s >= 0.5f && random.nextFloat() < s);

        if (generate)
        {
            lane0Target = pickLaneTarget (random, laneOff);
            lane1Target = wantsSecondLane (random, s) ? pickLaneTarget (random, lane0Target) : laneOff;
        }
    }

    auto root = juce::jlimit (0, 12, song.intValue (ParamIds::root));
    auto scale = juce::jlimit (0, 15, song.intValue (ParamIds::scale));

    if (flags.rootScale)
    {
        const auto chance = scope == RandomizeScope::rootAndScaleOnly ? 1.0f : juce::jmax (0.0f, (s - 0.9f) * 5.0f);

        if (random.nextFloat() < chance)
        {
            if (random.nextBool())
            {
                root = pickRoot (root, random);
                song.setPlainValue (ParamIds::root, (float) root);
            }
            else
            {
                scale = pickScale (scale, random);
                song.setPlainValue (ParamIds::scale, (float) scale);
            }
        }
    }

    SceneReroll reroll;
    reroll.arp = flags.arp;
    reroll.input = flags.input;
    reroll.grid = flags.grid;
    reroll.degreeCount = degreeCountOf (song);
    reroll.laneTargets = { lane0Target, lane1Target };
    generateScene (work, random, s, reroll);

    if (flags.modulation)
    {
        if (lane0Target == laneOff)
            work.ccLanes[0].fill (-1);

        if (lane1Target == laneOff)
            work.ccLanes[1].fill (-1);
    }

    work.followSongRate (songRateIsFree (song));
    song.applySceneToLive (work);

    if (flags.modulation)
    {
        song.setPlainValue (ParamIds::arpCcLaneNumber, (float) lane0Target);
        song.setPlainValue (ParamIds::arpCcLane2Number, (float) lane1Target);
    }

    if (flags.swing)
    {
        const auto swingOnly = scope == RandomizeScope::swingOnly;
        auto swing = 0.0f;

        if (swingOnly || (s >= 0.5f && random.nextFloat() < s))
        {
            const auto g = random.nextFloat();
            const auto k = swingOnly && s < 0.5f ? 0.5f : s;
            swing = g * g * g * k * 0.5f;
        }

        song.setPlainValue (ParamIds::arpSwing, swing);
    }

    if (flags.arp)
        song.setPlainValue (ParamIds::arpChordRowType, (float) chordRowTypeFor (random.nextFloat(), work.chordType));

    return { "Randomized", "action.randomize" };
}
