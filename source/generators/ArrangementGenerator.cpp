#include "generators/ArrangementGenerator.h"

#include "generators/PatternGenerator.h"
#include "model/SongModel.h"
#include "model/ParameterIds.h"
#include "model/SongRate.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace ArrangementGenerator
{
namespace
{
constexpr int degreeBag[16] { 0, 0, 0, 0, 1, 1, 2, 3, 3, 3, 4, 4, 4, 5, 5, 6 };

int arrangementBars (const SongModel& song)
{
    return juce::jlimit (0, 15, song.intValue (ParamIds::arpLength)) + 1;
}

MarkerAction& firstAction (Marker& marker)
{
    if (marker.actions.empty())
        marker.actions.push_back (MarkerAction {});

    return marker.actions.front();
}

int sceneOf (const Marker& marker)
{
    if (marker.actions.empty())
        return 0;

    return juce::jlimit (0, MarkerAction::selectedScene, marker.actions.front().sceneTarget);
}

int degreeOf (const Marker& marker)
{
    if (marker.actions.empty())
        return 0;

    return juce::jlimit (0, 6, marker.actions.front().transposeAmount);
}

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

void clearTiesUnderNotes (Scene& scene)
{
    for (size_t row = 0; row < (size_t) gridRows; ++row)
        for (size_t column = 0; column < (size_t) gridColumns; ++column)
            if (scene.cells[row][column] != 0)
                scene.ties[row][column] = 0;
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

// What Mutate sees of the arrangement: the scene and degree of each listed
// marker (in time order) and where a variation scene could go.
struct ArrangementSurvey
{
    std::vector<int> scenes;        // per listed marker
    std::vector<int> withDegree;    // listed markers with a degree other than I
    std::vector<int> withoutDegree;
    std::vector<int> unequalPairs;  // k where markers k and k + 1 play different scenes
    std::vector<int> inUse;         // the distinct scenes played, sorted
    int freeSlot = -1;              // a scene slot nothing plays, never the current one
};

ArrangementSurvey survey (const SongModel& song, const Markers& markers, const std::vector<int>& listed)
{
    ArrangementSurvey view;
    const auto n = (int) listed.size();

    for (int k = 0; k < n; ++k)
    {
        const auto& marker = markers[(size_t) listed[(size_t) k]];
        view.scenes.push_back (sceneOf (marker));
        (degreeOf (marker) > 0 ? view.withDegree : view.withoutDegree).push_back (k);
    }

    for (int k = 0; k + 1 < n; ++k)
        if (view.scenes[(size_t) k] != view.scenes[(size_t) k + 1])
            view.unequalPairs.push_back (k);

    view.inUse = view.scenes;
    std::sort (view.inUse.begin(), view.inUse.end());
    view.inUse.erase (std::unique (view.inUse.begin(), view.inUse.end()), view.inUse.end());

    for (int slot = 0; slot < sceneCount && view.freeSlot < 0; ++slot)
        if (slot != song.currentSceneIndex() && std::find (view.inUse.begin(), view.inUse.end(), slot) == view.inUse.end())
            view.freeSlot = slot;

    return view;
}

enum class Move
{
    reassign,
    swapNeighbours,
    variationScene,
    stepDegree,
    addDegree,
    resetDegree
};

struct MoveOffer
{
    std::vector<Move> moves;
    std::vector<int> weights;

    void add (Move move, int weight)
    {
        moves.push_back (move);
        weights.push_back (weight);
    }
};

// The moves that can change something here, with their weights.
MoveOffer offerMoves (const ArrangementSurvey& view, bool structure, bool degrees, float s)
{
    MoveOffer offer;

    if (structure && view.scenes.size() >= 2)
    {
        if (view.inUse.size() >= 2)
            offer.add (Move::reassign, 55);

        if (! view.unequalPairs.empty())
            offer.add (Move::swapNeighbours, 25);

        if (view.freeSlot >= 0)
            offer.add (Move::variationScene, juce::roundToInt (25.0 * (double) s) + 10);
    }

    if (degrees)
    {
        if (! view.withDegree.empty())
            offer.add (Move::stepDegree, 50);

        if (! view.withoutDegree.empty())
            offer.add (Move::addDegree, 25);

        if (! view.withDegree.empty())
            offer.add (Move::resetDegree, 15);
    }

    return offer;
}

int pickFrom (const std::vector<int>& v, juce::Random& random)
{
    return v[(size_t) random.nextInt ((int) v.size())];
}

// One marker plays another scene that the arrangement already uses.
void reassignScene (Marker& marker, int scene, const ArrangementSurvey& view, juce::Random& random)
{
    std::vector<int> others;

    for (auto used : view.inUse)
        if (used != scene)
            others.push_back (used);

    firstAction (marker).sceneTarget = pickFrom (others, random);
}

// One degree moves a step or, at high Spice, sometimes two, staying in I..vii.
void stepDegree (Marker& marker, float s, juce::Random& random)
{
    const auto degree = degreeOf (marker);
    const auto distance = s > 0.6f && random.nextBool() ? 2 : 1;
    std::vector<int> candidates;

    for (auto candidate : { degree - distance, degree + distance })
    {
        const auto limited = juce::jlimit (0, 6, candidate);

        if (limited != degree)
            candidates.push_back (limited);
    }

    firstAction (marker).transposeAmount = pickFrom (candidates, random);
}

void applyMove (Move move, SongModel& song, Markers& markers, const std::vector<int>& listed, const ArrangementSurvey& view, float s,
                juce::Random& random)
{
    const auto n = (int) listed.size();
    const auto markerAt = [&] (int k) -> Marker& { return markers[(size_t) listed[(size_t) k]]; };

    switch (move)
    {
        case Move::reassign:
        {
            const auto k = random.nextInt (n);
            reassignScene (markerAt (k), view.scenes[(size_t) k], view, random);
            break;
        }

        case Move::swapNeighbours:
        {
            const auto k = pickFrom (view.unequalPairs, random);
            firstAction (markerAt (k)).sceneTarget = view.scenes[(size_t) k + 1];
            firstAction (markerAt (k + 1)).sceneTarget = view.scenes[(size_t) k];
            break;
        }

        case Move::variationScene:
        {
            const auto k = random.nextInt (n);
            const auto scene = view.scenes[(size_t) k];
            const auto source = scene == MarkerAction::selectedScene ? song.currentSceneIndex() : scene;
            copySceneWithVariation (song, source, view.freeSlot, random);
            firstAction (markerAt (k)).sceneTarget = view.freeSlot;
            break;
        }

        case Move::stepDegree:
            stepDegree (markerAt (pickFrom (view.withDegree, random)), s, random);
            break;

        case Move::addDegree:
        {
            const auto k = pickFrom (view.withoutDegree, random);
            const auto reach = juce::roundToInt (3.0 * (double) s);
            firstAction (markerAt (k)).transposeAmount = juce::jmin (6, 1 + random.nextInt (reach + 1));
            break;
        }

        case Move::resetDegree:
            firstAction (markerAt (pickFrom (view.withDegree, random))).transposeAmount = 0;
            break;
    }
}

// One move of Mutate on the arrangement; false when no move applies.
bool mutateStep (SongModel& song, Markers& markers, const std::vector<int>& listed, bool structure, bool degrees, float s, juce::Random& random)
{
    const auto view = survey (song, markers, listed);
    const auto offer = offerMoves (view, structure, degrees, s);

    if (offer.moves.empty())
        return false;

    const auto chosen = PatternGenerator::pickWeighted (offer.weights.data(), (int) offer.weights.size(), random);
    applyMove (offer.moves[(size_t) chosen], song, markers, listed, view, s, random);
    return true;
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

EditFeedback mutateArrangement (SongModel& song, int mode, juce::Random& random)
{
    mode = juce::jlimit (Mode::everything, Mode::degreesOnly, mode);

    const auto structure = mode != Mode::degreesOnly;
    const auto degrees = mode != Mode::scenesOnly;
    const auto lengthSteps = arrangementBars (song) * 16;
    auto markers = song.markers();

    std::vector<int> listed;

    for (int slot = 0; slot < markerSlotCount; ++slot)
        if (markers[(size_t) slot].used && markers[(size_t) slot].stepPos < lengthSteps)
            listed.push_back (slot);

    std::stable_sort (listed.begin(), listed.end(), [&markers] (int a, int b) { return markers[(size_t) a].stepPos < markers[(size_t) b].stepPos; });

    for (auto slot : listed)
        firstAction (markers[(size_t) slot]);

    const auto s = PatternGenerator::spiceOf (song);

    if (! mutateStep (song, markers, listed, structure, degrees, s, random))
        return { "Mutate: nothing to change", "action.mutate_arrange" };

    const auto chance = PatternGenerator::continueChance (s);

    for (int more = 0; more < 2; ++more)
        if (random.nextFloat() >= chance || ! mutateStep (song, markers, listed, structure, degrees, s, random))
            break;

    song.setMarkers (markers);
    return { "Mutated", "action.mutate_arrange" };
}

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

void mutateGrid (Scene& scene, juce::Random& random, float spice, int degreeCount, int gridLength)
{
    const auto before = scene.cells;
    const auto chance = PatternGenerator::continueChance (spice);

    for (int changes = 1;; ++changes)
    {
        PatternGenerator::mutateGridCell (random, spice, gridColumns, degreeCount, scene.cells);

        if (changes >= 4 || random.nextFloat() >= chance)
            break;
    }

    PatternGenerator::clearTiesUnderNewNotes (before, scene.cells, scene.ties, gridLength);
    clearTiesUnderNotes (scene);
}

void copySceneWithVariation (SongModel& song, int sourceSlot, int targetSlot, juce::Random& random)
{
    sourceSlot = juce::jlimit (0, sceneCount - 1, sourceSlot);
    targetSlot = juce::jlimit (0, sceneCount - 1, targetSlot);

    if (sourceSlot == targetSlot)
        return;

    auto scene = sourceSlot == song.currentSceneIndex() ? song.captureLiveScene() : song.scenes()[(size_t) sourceSlot];

    const auto s = PatternGenerator::spiceOf (song);
    const auto degreeCount = PatternGenerator::degreeCountOf (song);
    const auto gridLength = PatternGenerator::gridLengthOf (song);

    mutateGrid (scene, random, s, degreeCount, gridLength);
    mutateGrid (scene, random, s, degreeCount, gridLength);
    scene.followSongRate (songRateIsFree (song));

    song.setScene (targetSlot, scene);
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
