/*
 * Checks how two song snapshots are compared and how an undo target is put together, on plain
 * values with no processor behind them. diff reports global parameters and per-scene settings as
 * bits in a mask, while equalContent answers for cells, lanes, ties, markers and the custom scale.
 * The comparison tests copy a base snapshot, change the copy and look at both answers. The last
 * test gives transferTarget a hand-made mask and checks which of its two snapshots supplies the
 * values of the result.
 */
#include "history/SnapshotDiff.h"

#include <gtest/gtest.h>

#include <functional>

using namespace PwkUndo;

namespace
{
SongSnapshot makeSnapshot()
{
    SongSnapshot s;
    // Indexes 0 to 17 exist, so the tests below can write to 12 and 17, the last one. A shorter
    // list would put those writes out of bounds.
    s.globals.assign (18, 0.25f);
    s.markers = defaultMarkers();
    return s;
}

// One change to a single scene, with the answer expected from diff (expectedBit) and from
// equalContent (contentEqual).
struct SceneEdit
{
    const char* name;
    std::function<void (Scene&)> apply;
    int expectedBit; // -1: no settings bit
    bool contentEqual;
};

// rate and syncedRate share one bit. Gate differences of 0.004 and 0.006 lie on either side of the
// tolerance. freeHz shows up in neither answer, while cells, lanes and ties count as content and
// set no bit.
const SceneEdit sceneEdits[] = {
    { "inputEnabled", [] (Scene& s) { s.inputEnabled = false; }, SceneBit::inputEnabled, true },
    { "bass", [] (Scene& s) { s.bass = 2; }, SceneBit::bass, true },
    { "chordType", [] (Scene& s) { s.chordType = 1; }, SceneBit::chordType, true },
    { "voicing", [] (Scene& s) { s.voicing = 3; }, SceneBit::voicing, true },
    { "octave", [] (Scene& s) { s.octave = -1; }, SceneBit::octave, true },
    { "arpEnabled", [] (Scene& s) { s.arpEnabled = false; }, SceneBit::arpEnabled, true },
    { "mode", [] (Scene& s) { s.mode = 7; }, SceneBit::mode, true },
    { "chordRowType", [] (Scene& s) { s.chordRowType = 4; }, SceneBit::chordRowType, true },
    { "rate", [] (Scene& s) { s.rate = 14; }, SceneBit::rate, true },
    { "syncedRate", [] (Scene& s) { s.syncedRate = 9; }, SceneBit::rate, true },
    { "octaves", [] (Scene& s) { s.octaves = 3; }, SceneBit::octaves, true },
    { "gate beyond tolerance", [] (Scene& s) { s.gate += 0.006f; }, SceneBit::gate, true },
    { "gate within tolerance", [] (Scene& s) { s.gate += 0.004f; }, -1, true },
    { "freeHz", [] (Scene& s) { s.freeHz = 9.0f; }, -1, true },
    { "cell", [] (Scene& s) { s.cells[2][5] = 3; }, -1, false },
    { "lane", [] (Scene& s) { s.ccLanes[1][0] = 64; }, -1, false },
    { "tie", [] (Scene& s) { s.ties[4][7] = 1; }, -1, false },
};
} // namespace

TEST (SnapshotDiff, EachSceneFieldLandsInItsBitOrInContent)
{
    for (const auto& edit : sceneEdits)
    {
        SCOPED_TRACE (edit.name);
        const auto a = makeSnapshot();
        auto b = a;
        edit.apply (b.scenes[6]);

        const auto mask = diff (a, b);
        // The whole mask is compared, so a bit that strays into another scene or into the global
        // part fails as well. The shift is skipped for -1, because shifting by a negative amount
        // is undefined.
        ChangeMask expected;

        if (edit.expectedBit >= 0)
            expected.scenes[6] = (juce::uint16) (1 << edit.expectedBit);

        EXPECT_EQ (mask, expected);
        EXPECT_EQ (equalContent (a, b), edit.contentEqual);
    }
}

TEST (SnapshotDiff, GlobalsMarkersScaleAndCurrentScene)
{
    const auto a = makeSnapshot();

    auto globalChanged = a;
    globalChanged.globals[12] = 0.5f;
    globalChanged.globals[17] = 0.75f;
    EXPECT_EQ (diff (a, globalChanged).global, (1u << 12) | (1u << 17));
    EXPECT_TRUE (equalContent (a, globalChanged));

    // A shorter list is compared as far as both go.
    auto shorter = globalChanged;
    // Indexes 0 to 11 remain, so the changed entries at 12 and 17 have no partner and the mask is
    // empty.
    shorter.globals.resize (12);
    EXPECT_EQ (diff (a, shorter).global, 0u);

    // The current scene shows up in neither answer, so a mere scene switch compares as no change.
    auto sceneIndexChanged = a;
    sceneIndexChanged.currentSceneIndex = 9;
    EXPECT_TRUE (diff (a, sceneIndexChanged).isEmpty());
    EXPECT_TRUE (equalContent (a, sceneIndexChanged));

    // These edits are the opposite case to the globals: no mask bit, but different content. Those
    // that write to actions[0] rely on defaultMarkers giving markers 0 and 10 at least one action.
    const std::function<void (SongSnapshot&)> contentEdits[] = {
        [] (SongSnapshot& s) { s.customScale = 0x0ad5; },
        [] (SongSnapshot& s) { s.markers[3].used = true; },
        [] (SongSnapshot& s) { s.markers[0].stepPos = 4; },
        [] (SongSnapshot& s) { s.markers[2].actions.push_back ({}); },
        [] (SongSnapshot& s) { s.markers[0].actions[0].sceneContinue = true; },
        [] (SongSnapshot& s) { s.markers[10].actions[0].transposeUnit = 0; },
    };

    for (const auto& edit : contentEdits)
    {
        auto b = a;
        edit (b);
        EXPECT_TRUE (diff (a, b).isEmpty());
        EXPECT_FALSE (equalContent (a, b));
    }
}

TEST (SnapshotDiff, TransferTargetKeepsUntouchedSettingsFromCurrent)
{
    auto step = makeSnapshot();
    step.scenes[2].mode = 1;
    step.scenes[2].gate = 0.2f;
    step.scenes[2].cells[0][0] = 5;
    step.globals[0] = 0.1f;
    step.globals[12] = 0.1f;
    step.customScale = 0x0ad5;
    step.currentSceneIndex = 2;

    auto current = makeSnapshot();
    current.scenes[2].mode = 9;
    current.scenes[2].gate = 0.9f;
    current.scenes[2].rate = 14;
    current.scenes[2].syncedRate = 7;
    current.globals[0] = 0.8f;
    current.globals[12] = 0.8f;
    current.currentSceneIndex = 4;

    // The mask claims global 0 and the mode of scene 2. The two snapshots also differ in gate,
    // rate and global 12, which stand for settings moved after the step was recorded.
    ChangeMask mask;
    mask.global = 1u << 0;
    mask.scenes[2] = 1 << SceneBit::mode;

    const auto target = transferTarget (step, mask, current);

    EXPECT_EQ (target.globals[0], 0.1f);  // changed by the step
    EXPECT_EQ (target.globals[12], 0.8f); // moved since, e.g. automated swing
    EXPECT_EQ (target.scenes[2].mode, 1);
    EXPECT_EQ (target.scenes[2].gate, 0.9f);
    EXPECT_EQ (target.scenes[2].rate, 14);
    EXPECT_EQ (target.scenes[2].syncedRate, 7);
    // Cells, custom scale and current scene have no bit in the mask and come from the step,
    // whereas settings without a bit come from the current song.
    EXPECT_EQ (target.scenes[2].cells, step.scenes[2].cells);
    EXPECT_EQ (target.customScale, 0x0ad5);
    EXPECT_EQ (target.currentSceneIndex, 2);
}
