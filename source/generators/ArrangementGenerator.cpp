#include "generators/ArrangementGenerator.h"

#include "generators/ArrangementParts.h"
#include "generators/PatternGenerator.h"
#include "model/ParameterIds.h"
#include "model/SongModel.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace ArrangementGenerator
{
using namespace Parts;

namespace
{
constexpr int degreeBag[16] { 0, 0, 0, 0, 1, 1, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6 };

void placeMarkers (Markers& markers, int bars, juce::Random& random)
{
    for (int slot = 1; slot < markerSlotCount; ++slot)
        markers[(size_t) slot] = Marker {};

    const auto stride = bars >= 12 ? 2 : bars < 5 ? 1 : (random.nextBool() ? 1 : 2);
    int nextSlot = 1;

    for (int bar = 0; bar < bars && nextSlot < markerSlotCount; ++bar)
    {
        if (bar % stride != 0 && random.nextFloat() >= 0.3f)
            continue;

        const auto position = bar * 16;
        const auto crowded = std::any_of (markers.begin(), markers.end(), [position] (const Marker& m)
                                          { return m.used && std::abs (m.stepPos - position) < 8; });

        if (crowded)
            continue;

        auto& marker = markers[(size_t) nextSlot++];
        marker.used = true;
        marker.stepPos = position;
        marker.actions = { MarkerAction {} };
    }
}

void copyColumns (Scene& target, const Scene& source, int from, int to)
{
    for (size_t row = 0; row < (size_t) gridRows; ++row)
    {
        for (int column = from; column < to; ++column)
        {
            target.cells[row][(size_t) column] = source.cells[row][(size_t) column];
            target.ties[row][(size_t) column] = source.ties[row][(size_t) column];
        }
    }
}

struct SectionPlan
{
    std::vector<Scene> scenes;
    std::vector<int> sceneForLetter;
    std::vector<std::optional<ParamOverride>> overrideForLetter;
};

SectionPlan planSections (int sectionCount, const Scene& captured, float s, int degreeCount, int gridLength,
                          int lane0Target, int lane1Target, juce::Random& random)
{
    PatternGenerator::SceneReroll everything;
    everything.arp = everything.input = everything.grid = true;
    everything.degreeCount = degreeCount;
    everything.laneTargets = { lane0Target, lane1Target };

    const auto generateFresh = [&]
    {
        auto scene = captured;
        PatternGenerator::generateScene (scene, random, s, everything);
        return scene;
    };

    const auto a = generateFresh();

    SectionPlan plan;
    plan.scenes.push_back (a);
    plan.sceneForLetter.push_back (0);
    plan.overrideForLetter.emplace_back();

    for (int letter = 1; letter < sectionCount; ++letter)
    {
        const auto f = random.nextFloat();
        std::optional<Scene> scene;

        if (f < 0.3f)
        {
            scene = a;
            mutateGrid (*scene, random, s, degreeCount, gridLength);
            mutateGrid (*scene, random, s, degreeCount, gridLength);
        }
        else if (f < 0.55f)
        {
            const auto split = 4 + random.nextInt (10);
            const auto keepSettingsOfA = random.nextBool();
            const auto fresh = generateFresh();

            // Either way columns 0..split-1 come from A and the rest from the
            // fresh scene; the coin decides whose settings and lanes stay.
            if (keepSettingsOfA)
            {
                scene = a;
                copyColumns (*scene, fresh, split, gridColumns);
            }
            else
            {
                scene = fresh;
                copyColumns (*scene, a, 0, split);
            }

            repairBlendTies (*scene, a, fresh, split, gridLength);
            clearTiesUnderNotes (*scene);
        }
        else if (f < 0.75f)
        {
            scene = generateFresh();
        }

        if (scene.has_value())
        {
            plan.scenes.push_back (*scene);
            plan.sceneForLetter.push_back ((int) plan.scenes.size() - 1);
            plan.overrideForLetter.emplace_back();
        }
        else
        {
            plan.sceneForLetter.push_back (0);
            plan.overrideForLetter.emplace_back (pickParamOverride (a, random));
        }
    }

    return plan;
}

void randomizeStructure (SongModel& song, Markers& markers, const std::vector<int>& listed, bool markersRebuilt, juce::Random& random)
{
    using namespace PatternGenerator;

    if (! markersRebuilt)
    {
        for (auto slot : listed)
        {
            auto& marker = markers[(size_t) slot];
            const auto degree = degreeOf (marker);
            marker.actions = { MarkerAction {} };
            marker.actions.front().transposeAmount = degree;
        }
    }

    const auto form = makeForm ((int) listed.size(), random);
    int sectionCount = 1;

    for (auto letter : form)
        sectionCount = juce::jmax (sectionCount, (int) (letter - 'A') + 1);

    const auto captured = song.captureLiveScene();
    const auto s = spiceOf (song);
    const auto degreeCount = degreeCountOf (song);
    const auto gridLength = gridLengthOf (song);

    auto lane0Target = laneOff;
    auto lane1Target = laneOff;

    if (s >= 0.5f && random.nextFloat() < s)
    {
        lane0Target = pickLaneTarget (random, laneOff);
        lane1Target = wantsSecondLane (random, s) ? pickLaneTarget (random, lane0Target) : laneOff;
    }

    auto plan = planSections (sectionCount, captured, s, degreeCount, gridLength, lane0Target, lane1Target, random);

    for (auto& scene : plan.scenes)
    {
        if (lane0Target == laneOff)
            scene.ccLanes[0].fill (-1);

        if (lane1Target == laneOff)
            scene.ccLanes[1].fill (-1);
    }

    song.replaceScenes (plan.scenes);
    song.setPlainValue (ParamIds::arpCcLaneNumber, (float) lane0Target);
    song.setPlainValue (ParamIds::arpCcLane2Number, (float) lane1Target);

    if (random.nextFloat() < juce::jmax (0.0f, (s - 0.9f) * 5.0f))
    {
        if (random.nextBool())
            song.setPlainValue (ParamIds::root, (float) pickRoot (juce::jlimit (0, 12, song.intValue (ParamIds::root)), random));
        else
            song.setPlainValue (ParamIds::scale, (float) pickScale (juce::jlimit (0, 15, song.intValue (ParamIds::scale)), random));
    }

    auto swing = 0.0f;

    if (s >= 0.5f && random.nextFloat() < s)
    {
        const auto g = random.nextFloat();
        swing = g * g * g * s * 0.5f;
    }

    song.setPlainValue (ParamIds::arpSwing, swing);

    for (size_t k = 0; k < listed.size(); ++k)
    {
        const auto letter = k < (size_t) form.length() ? juce::jlimit (0, sectionCount - 1, (int) (form[(int) k] - 'A')) : 0;
        auto& marker = markers[(size_t) listed[k]];
        firstAction (marker).sceneTarget = plan.sceneForLetter[(size_t) letter];

        if (const auto& override = plan.overrideForLetter[(size_t) letter])
        {
            MarkerAction action;
            action.action = ActionKind::param;
            action.sceneTarget = 0;
            action.sceneContinue = false;
            action.paramKind = override->kind;
            action.paramValue = override->value;
            action.transposeAmount = 0;
            action.transposeUnit = 1;

            // Section A, and so Marker 1 with whatever actions it kept, is
            // never a param section: the marker here holds one action.
            marker.actions.push_back (action);
        }
    }
}

void randomizeDegrees (Markers& markers, const std::vector<int>& listed, juce::Random& random)
{
    const auto count = (int) listed.size();

    if (count == 0)
        return;

    const auto setDegree = [&] (int k, int degree) { firstAction (markers[(size_t) listed[(size_t) k]]).transposeAmount = degree; };

    std::vector<int> progression;

    if (random.nextFloat() < 0.75f)
        progression = pickProgression (count, random);

    if (! progression.empty())
    {
        const auto degrees = substituteAlong (progression, random, 0.1);

        for (int k = 0; k < count; ++k)
            setDegree (k, degrees[(size_t) k]);

        return;
    }

    int previous = -1;

    for (int k = 0; k < count; ++k)
    {
        auto degree = degreeBag[random.nextInt (16)];

        for (int retry = 0; retry < 5 && degree == previous; ++retry)
            degree = degreeBag[random.nextInt (16)];

        setDegree (k, degree);
        previous = degree;
    }

    setDegree (random.nextBool() ? 0 : count - 1, 0);
}
} // namespace

EditFeedback randomizeArrangement (SongModel& song, int mode, juce::Random& random)
{
    mode = juce::jlimit (Mode::everything, Mode::degreesOnly, mode);

    auto markers = song.markers();
    bool anyPlaced = false;

    for (int slot = 1; slot < markerSlotCount; ++slot)
        anyPlaced = anyPlaced || markers[(size_t) slot].used;

    const auto rebuild = mode == Mode::everything || ! anyPlaced;

    if (rebuild)
        placeMarkers (markers, arrangementBars (song), random);

    std::vector<int> listed;

    for (int slot = 0; slot < markerSlotCount; ++slot)
        if (markers[(size_t) slot].used)
            listed.push_back (slot);

    if (mode != Mode::degreesOnly)
        randomizeStructure (song, markers, listed, rebuild, random);

    if (mode != Mode::scenesOnly)
        randomizeDegrees (markers, listed, random);

    song.setMarkers (markers);

    if (mode == Mode::everything)
        return { "Randomized arrangement", "action.randomize_markers" };

    if (mode == Mode::scenesOnly)
        return { "Randomized scenes", "action.randomize_markers" };

    return { rebuild ? "Placed markers, randomized degrees" : "Randomized degrees", "action.randomize_degrees" };
}

void repairBlendTies (Scene& blend, const Scene& firstPart, const Scene& secondPart, int splitColumn, int gridLength)
{
    const auto length = juce::jlimit (1, gridColumns, gridLength);

    for (size_t row = 0; row < (size_t) gridRows; ++row)
    {
        for (int x = 0; x < length; ++x)
        {
            if (blend.ties[row][(size_t) x] == 0)
                continue;

            const auto inFirstPart = x < splitColumn;
            const auto& source = inFirstPart ? firstPart : secondPart;
            int note = -1;

            for (int k = 1; k < length; ++k)
            {
                const auto column = (x - k + length) % length;

                if (source.cells[row][(size_t) column] != 0)
                {
                    note = column;
                    break;
                }

                if (source.ties[row][(size_t) column] == 0)
                    break;
            }

            const auto survives = note >= 0 && note < x && (note < splitColumn) == inFirstPart;

            if (! survives)
                blend.ties[row][(size_t) x] = 0;
        }
    }
}
} // namespace ArrangementGenerator
