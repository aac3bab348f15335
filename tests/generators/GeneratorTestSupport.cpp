/*
 * Puts a processor into a known song, judges whether a song's stored values keep to their
 * encoding, and measures what a song holds or would play. The validity check goes from the live
 * grid to the live scene, the stored scenes, the lane targets and the markers, and stops at the
 * first failure, whose message names the place and the value. The remaining helpers count or
 * compare notes and take a snapshot of the live settings, so a test can look at a song before and
 * after a generator has run.
 */
#include "GeneratorTestSupport.h"

#include "engine/PatternPreview.h"
#include "engine/PatternRenderer.h"
#include "engine/RenderInput.h"

GeneratorTest::GeneratorTest()
{
    // getDefaultValue is normalised to 0..1, which is the form setValueNotifyingHost expects, so
    // no conversion is needed. Scenes, markers and the custom scale are reset separately below.
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (parameter->getDefaultValue());

    song.setCustomScale (0);
    song.loadScenesAndMarkers ({}, defaultMarkers());
}

namespace
{
using Failure = ::testing::AssertionResult;

bool within (int value, int lowest, int highest)
{
    return value >= lowest && value <= highest;
}

// Checks one grid cell by cell, then column by column if it is compact, then its lanes. The caller
// passes a name in where, which starts every failure message.
Failure checkGrid (const juce::String& where, const GridCells& cells, const GridTies& ties,
                   const CcLanes& lanes, bool compact)
{
    for (int row = 0; row < gridRows; ++row)
    {
        for (int column = 0; column < gridColumns; ++column)
        {
            const auto cell = cells[(size_t) row][(size_t) column];
            const auto tie = ties[(size_t) row][(size_t) column];
            const auto at = where + " row " + juce::String (row) + " column " + juce::String (column);

            // Rows up to and including GridRow::degree hold a number from 0 to 13; the rows after
            // it are only on or off.
            if (! within (cell, 0, row <= GridRow::degree ? 13 : 1))
                return ::testing::AssertionFailure() << at << ": cell " << cell;

            if (! within (tie, 0, 1))
                return ::testing::AssertionFailure() << at << ": tie " << tie;

            // A tie flag continues a note from the column before, so a cell that starts a note of
            // its own must not carry one.
            if (cell != 0 && tie != 0)
                return ::testing::AssertionFailure() << at << ": tie flag on a lit cell";
        }
    }

    if (compact)
    {
        for (int column = 0; column < gridColumns; ++column)
        {
            int lit = 0;

            for (int row = 0; row < gridRows; ++row)
                if (cells[(size_t) row][(size_t) column] != 0)
                    lit += row < GridRow::degree ? 2 : 1;

            if (lit > 1)
                return ::testing::AssertionFailure() << where << " column " << column << ": more than one voice in a compact grid";
        }
    }

    for (int lane = 0; lane < laneCount; ++lane)
        for (auto v : lanes[(size_t) lane])
            if (! within (v, -1, 127))
                return ::testing::AssertionFailure() << where << " lane " << lane << ": value " << v;

    return ::testing::AssertionSuccess();
}

Failure checkScene (const juce::String& where, const Scene& scene, bool compact)
{
    // The gate bounds are widened by a millionth so that float rounding at 0.05 or 1 does not
    // count as a failure.
    if (! within (scene.bass, 0, 5) || ! within (scene.chordType, 0, 9) || ! within (scene.voicing, 0, 6)
        || ! within (scene.octave, -2, 2) || ! within (scene.mode, 0, 15) || ! within (scene.chordRowType, 0, 8)
        || ! within (scene.rate, 0, 14) || ! within (scene.syncedRate, 0, 13) || ! within (scene.octaves, 1, 6)
        || scene.gate < 0.05f - 1.0e-6f || scene.gate > 1.0f + 1.0e-6f)
        return ::testing::AssertionFailure() << where << ": a setting out of range (bass " << scene.bass
               << ", chord type " << scene.chordType << ", voicing " << scene.voicing << ", octave " << scene.octave
               << ", mode " << scene.mode << ", chord row " << scene.chordRowType << ", rate " << scene.rate << "/"
               << scene.syncedRate << ", octaves " << scene.octaves << ", gate " << scene.gate << ")";

    return checkGrid (where, scene.cells, scene.ties, scene.ccLanes, compact);
}

// The table is indexed by kind, so its entries must stay in the order of ParamKind. A new kind
// needs an entry here, because an array with too few initialisers is filled up with 0. The caller
// has to range-check kind first.
int highestParamValue (int kind)
{
    static constexpr int highest[ParamKind::count] { 1, 5, 9, 6, 4, 1, 15, 14, 5, 19, 20, 12, 15 };
    return highest[kind];
}

Failure checkMarkers (const Markers& markers)
{
    if (! markers[0].used || markers[0].stepPos != 0)
        return ::testing::AssertionFailure() << "Marker 1 must be used at step 0";

    for (int slot = 0; slot < markerSlotCount; ++slot)
    {
        const auto& marker = markers[(size_t) slot];
        const auto at = "marker slot " + juce::String (slot);

        // Unused slots may hold anything; their contents are not checked.
        if (! marker.used)
            continue;

        if (! within (marker.stepPos, 0, maxMarkerStep))
            return ::testing::AssertionFailure() << at << ": position " << marker.stepPos;

        if (marker.actions.empty() || (int) marker.actions.size() > maxMarkerActions)
            return ::testing::AssertionFailure() << at << ": " << marker.actions.size() << " actions";

        // Safe to call front() only because the size check above has already rejected an empty
        // list.
        const auto& first = marker.actions.front();

        if (first.action != ActionKind::scene || ! within (first.sceneTarget, 0, MarkerAction::selectedScene)
            || ! within (first.transposeAmount, 0, 6))
            return ::testing::AssertionFailure() << at << ": bad first action";

        for (size_t k = 1; k < marker.actions.size(); ++k)
        {
            const auto& action = marker.actions[k];

            if (! within (action.action, ActionKind::param, ActionKind::degree))
                return ::testing::AssertionFailure() << at << ": action " << k << " of kind " << action.action;

            // The order of the tests matters: paramKind is checked first, and the short-circuit
            // keeps highestParamValue from reading outside its table.
            if (action.action == ActionKind::param
                && (! within (action.paramKind, 0, ParamKind::count - 1)
                    || ! within (action.paramValue, 0, highestParamValue (action.paramKind))))
                return ::testing::AssertionFailure() << at << ": param action " << k << " out of range";
        }
    }

    return ::testing::AssertionSuccess();
}
} // namespace

::testing::AssertionResult isValidModel (const SongModel& song)
{
    // Read once for the whole song: one switch decides for the live grid and for every stored
    // scene whether the one-voice rule applies.
    const auto compact = ! song.boolValue (ParamIds::arpComplex);

    if (auto live = checkGrid ("live", song.liveCells(), song.liveTies(), song.liveLanes(), compact); ! live)
        return live;

    if (auto live = checkScene ("live scene", song.captureLiveScene(), compact); ! live)
        return live;

    for (int i = 0; i < sceneCount; ++i)
        if (auto scene = checkScene ("scene " + juce::String (i), song.scenes()[(size_t) i], compact); ! scene)
            return scene;

    const auto lane0 = song.intValue (ParamIds::arpCcLaneNumber);
    const auto lane1 = song.intValue (ParamIds::arpCcLane2Number);

    // Both lanes may be set to -2 at once, but no other target may be shared: -2 with -2 passes, 7
    // with 7 fails.
    if (! within (lane0, -2, 127) || ! within (lane1, -2, 127) || (lane0 != -2 && lane0 == lane1))
        return ::testing::AssertionFailure() << "lane targets " << lane0 << ", " << lane1;

    return checkMarkers (song.markers());
}

int renderedNoteCount (const SongModel& song)
{
    HeldNotesSnapshot held;

    for (auto pitch : { 60, 64, 67 })
        held.notes.add (pitch);

    // Together with the fixed chord this gives every call the same held input.
    held.velocities.fill (100);

    PatternPreview pattern;
    renderPreview (pattern, makeRenderInput (song, held, false, false));
    return (int) pattern.notes.size();
}

namespace
{
// Only the first length columns count, so a grid lit solely beyond them is reported as empty. Ties
// are not looked at.
bool hasNotes (const GridCells& cells, int length)
{
    for (const auto& row : cells)
        for (int column = 0; column < length; ++column)
            if (row[(size_t) column] != 0)
                return true;

    return false;
}

// The parameter stores the length minus one: a value of 7 means 8 columns.
int gridLength (const SongModel& song)
{
    return juce::jlimit (1, gridColumns, song.intValue (ParamIds::arpGridLength) + 1);
}
} // namespace

bool liveGridHasNotes (const SongModel& song)
{
    return hasNotes (song.liveCells(), gridLength (song));
}

bool playedScenesHaveNotes (const SongModel& song)
{
    // Also stored minus one, in bars of 16 steps: a value of 3 gives 4 bars, or 64 steps.
    const auto lengthSteps = (song.intValue (ParamIds::arpLength) + 1) * 16;

    for (const auto& marker : song.markers())
    {
        // A marker at or past the end is never reached, and one without actions has no scene to
        // look up.
        if (! marker.used || marker.stepPos >= lengthSteps || marker.actions.empty())
            continue;

        const auto target = marker.actions.front().sceneTarget;
        // Targets above 15 must not reach scenes(), so they read the live grid, as does the
        // current scene. With scene 3 current, targets 3 and 16 both read the live cells, while
        // target 5 reads stored scene 5.
        const auto& cells = target == song.currentSceneIndex() || target > 15 ? song.liveCells()
                                                                              : song.scenes()[(size_t) target].cells;

        if (! hasNotes (cells, gridLength (song)))
            return false;
    }

    return true;
}

LiveState LiveState::of (const SongModel& song)
{
    LiveState state;
    state.scene = song.captureLiveScene();
    state.swing = song.plainValue (ParamIds::arpSwing);
    state.lane0Target = song.intValue (ParamIds::arpCcLaneNumber);
    state.lane1Target = song.intValue (ParamIds::arpCcLane2Number);
    state.root = song.intValue (ParamIds::root);
    state.scale = song.intValue (ParamIds::scale);
    return state;
}

// A column counts once however many of its rows differ: changes in two rows of column 5 give 1.
// Columns beyond the grid length are compared too, but ties are not.
int changedColumns (const GridCells& a, const GridCells& b)
{
    int changed = 0;

    for (size_t column = 0; column < (size_t) gridColumns; ++column)
    {
        bool differs = false;

        for (size_t row = 0; row < (size_t) gridRows; ++row)
            differs = differs || a[row][column] != b[row][column];

        changed += differs ? 1 : 0;
    }

    return changed;
}
