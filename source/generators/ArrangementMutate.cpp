#include "generators/ArrangementGenerator.h"

#include "generators/ArrangementParts.h"
#include "generators/PatternGenerator.h"
#include "model/SongModel.h"
#include "model/SongRate.h"

#include <algorithm>

namespace ArrangementGenerator
{
using namespace Parts;

namespace
{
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
} // namespace ArrangementGenerator
