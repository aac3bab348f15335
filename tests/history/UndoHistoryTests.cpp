#include "history/HostMoveTracker.h"
#include "history/UndoHistory.h"
#include "model/ParameterIds.h"
#include "processor/PondwalkerAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace PwkUndo;

namespace
{
// A processor with its own tracker and history, all reading one stepped clock.
class HistoryTest : public ::testing::Test
{
protected:
    void advance (juce::uint32 ms) { nowMs += ms; }

    // What an editor control does: change the patch, then announce it.
    void editParameter (const char* id, float plainValue, const juce::String& label)
    {
        song.setPlainValue (id, plainValue);
        history.announceEdit (label, false);
    }

    void editCell (int row, int column, int value, const juce::String& label)
    {
        song.editLive ([&] (LiveLayer& live) { live.cells[(size_t) row][(size_t) column] = value; });
        history.announceEdit (label, false);
    }

    // Automation arriving on the host's own thread.
    void hostMove (const char* id, float plainValue)
    {
        std::thread ([this, id, plainValue] { song.setPlainValue (id, plainValue); }).join();
    }

    // The next timer tick with the mouse released.
    void settle()
    {
        advance (10);
        history.tick (false);
    }

    int undoAll()
    {
        int count = 0;
        juce::String label;

        while (history.undo (label))
            ++count;

        return count;
    }

    juce::ScopedJuceInitialiser_GUI juceInit;
    std::atomic<juce::uint32> nowMs { 50000 };
    Clock clock = [this] { return nowMs.load(); };
    PondwalkerAudioProcessor processor;
    SongModel& song = processor.getEditorContext().song;
    HostMoveTracker tracker { processor.getEditorContext().parameters, clock };
    UndoHistory history { song, &tracker, clock };
};

TEST_F (HistoryTest, DragBecomesOneStepLabelledWithTheLastMessage)
{
    history.ensureBaseline();
    const auto before = song.makeSnapshot();

    for (int i = 1; i <= 20; ++i)
    {
        editParameter (ParamIds::arpGate, 0.5f + 0.02f * (float) i, "Gate: " + juce::String (50 + 2 * i) + "%");
        advance (10);
        history.tick (true);
    }

    const auto after = song.makeSnapshot();
    settle();
    settle();

    juce::String label;
    ASSERT_TRUE (history.undo (label));
    EXPECT_EQ (label, "Gate: 90%");
    EXPECT_EQ (song.makeSnapshot(), before);
    EXPECT_FALSE (history.undo (label));

    ASSERT_TRUE (history.redo (label));
    EXPECT_EQ (song.makeSnapshot(), after);
}

TEST_F (HistoryTest, KeepsTheLast100Steps)
{
    history.ensureBaseline();
    SongSnapshot afterFirst;

    for (int i = 0; i <= 100; ++i)
    {
        const auto column = i % 16;
        editCell (GridRow::step, column, 1 - song.liveCells()[GridRow::step][(size_t) column], "Edit " + juce::String (i));
        settle();

        if (i == 0)
            afterFirst = song.makeSnapshot();
    }

    EXPECT_TRUE (history.canUndo());
    juce::String label;

    for (int i = 100; i >= 1; --i)
    {
        ASSERT_TRUE (history.undo (label)) << i;
        EXPECT_EQ (label, "Edit " + juce::String (i));
    }

    EXPECT_FALSE (history.undo (label));
    EXPECT_FALSE (history.canUndo());
    EXPECT_EQ (song.makeSnapshot(), afterFirst);
}

TEST_F (HistoryTest, UndoThenRedoRestoresExactlyTheStateAfterTheEdit)
{
    history.ensureBaseline();
    const auto before = song.makeSnapshot();

    song.setPlainValue (ParamIds::arpMode, 5.0f);
    song.setPlainValue (ParamIds::root, 4.0f);
    song.editLive ([&] (LiveLayer& live) {
        live.cells[GridRow::degree][3] = 6;
        live.ties[GridRow::degree][4] = 1;
        live.lanes[0][2] = 100;
    });
    song.editMarkers ([&] (Markers& markers) {
        markers[1].used = true;
        markers[1].stepPos = 8;
    });
    song.setCustomScale (0x0ad5);
    history.announceEdit ("Randomized", false);
    const auto after = song.makeSnapshot();

    // No tick in between: undo records the pending edit first.
    juce::String label;
    ASSERT_TRUE (history.undo (label));
    EXPECT_EQ (label, "Randomized");
    EXPECT_EQ (song.makeSnapshot(), before);

    ASSERT_TRUE (history.redo (label));
    EXPECT_EQ (label, "Randomized");
    EXPECT_EQ (song.makeSnapshot(), after);
    EXPECT_FALSE (history.redo (label));

    // The same step can be undone again.
    ASSERT_TRUE (history.undo (label));
    EXPECT_EQ (song.makeSnapshot(), before);
}

TEST_F (HistoryTest, UnchangedThemeAndSpiceAreNotSteps)
{
    history.ensureBaseline();
    const auto before = song.makeSnapshot();
    editCell (GridRow::chord, 0, 1, "Chord cell");
    settle();

    const auto theme = song.intValue (ParamIds::theme) == 0 ? 1.0f : 0.0f;
    editParameter (ParamIds::theme, theme, "Theme");
    settle();
    editParameter (ParamIds::arpSpice, 0.9f, "Spice: 90%");
    settle();

    juce::String label;
    ASSERT_TRUE (history.undo (label));
    EXPECT_EQ (label, "Chord cell");
    EXPECT_EQ (song.makeSnapshot(), before);
    EXPECT_EQ (song.plainValue (ParamIds::theme), theme);
    EXPECT_FLOAT_EQ (song.plainValue (ParamIds::arpSpice), 0.9f);
    EXPECT_FALSE (history.undo (label));
}

TEST_F (HistoryTest, ProjectLoadStartsAfresh)
{
    history.ensureBaseline();
    editCell (GridRow::chord, 0, 1, "Chord cell");
    settle();
    juce::String label;
    ASSERT_TRUE (history.undo (label));
    ASSERT_TRUE (history.canRedo());

    // The state loader replaces the patch, then raises the request from the host's thread.
    auto loaded = song.makeSnapshot();
    loaded.scenes[0].cells[GridRow::root].fill (1);
    song.restoreSnapshot (loaded);
    std::thread ([this] { history.requestClear(); }).join();

    EXPECT_FALSE (history.canUndo());
    EXPECT_FALSE (history.canRedo());
    settle();
    settle();
    EXPECT_FALSE (history.undo (label));
    EXPECT_FALSE (history.redo (label));

    const auto afterLoad = song.makeSnapshot();
    editCell (GridRow::chord, 1, 1, "Chord cell 2");
    settle();
    ASSERT_TRUE (history.undo (label));
    EXPECT_EQ (song.makeSnapshot(), afterLoad);
    EXPECT_FALSE (history.undo (label));
}

// An edit announced before the history holds a baseline (the editor reporting
// before its first tick, or right after a project load) has nothing to be
// compared with: it is not recorded, and it must not keep the history from
// taking its baseline and recording the edits that follow.
TEST_F (HistoryTest, AnEditAnnouncedWithoutABaselineIsNotRecordedAndBlocksNothing)
{
    const auto announceWithoutBaseline = [this] (bool afterProjectLoad)
    {
        if (afterProjectLoad)
        {
            history.ensureBaseline();
            history.requestClear();
        }

        editCell (GridRow::chord, 4, 1 - song.liveCells()[GridRow::chord][4], "Before the baseline");
        settle();
        settle();
    };

    for (const auto afterProjectLoad : { false, true })
    {
        SCOPED_TRACE (afterProjectLoad ? "after a project load" : "before the first tick");
        announceWithoutBaseline (afterProjectLoad);
        EXPECT_FALSE (history.canUndo());

        const auto before = song.makeSnapshot();
        editCell (GridRow::chord, 5, 1 - song.liveCells()[GridRow::chord][5], "Chord cell");
        settle();

        juce::String label;
        ASSERT_TRUE (history.undo (label));
        EXPECT_EQ (label, "Chord cell");
        EXPECT_EQ (song.makeSnapshot(), before);
        EXPECT_FALSE (history.undo (label));
    }
}

TEST_F (HistoryTest, AnnouncementThatChangedNothingIsDroppedAfter400ms)
{
    struct Case
    {
        juce::uint32 lateChangeMs;
        bool recorded;
    };

    // Kept while at most 399 ms have passed, dropped from 400 ms on.
    for (const auto& c : { Case { 300, true }, Case { 399, true }, Case { 400, false }, Case { 450, false } })
    {
        SCOPED_TRACE (c.lateChangeMs);
        undoAll();
        history.ensureBaseline();

        const auto start = nowMs.load();
        history.announceEdit ("Click", false);

        while (nowMs.load() - start < c.lateChangeMs)
        {
            advance (juce::jmin (50u, c.lateChangeMs - (nowMs.load() - start)));
            history.tick (false);
            EXPECT_FALSE (history.canUndo());
        }

        // A change that nobody announced lands after the click.
        song.editLive ([&] (LiveLayer& live) { live.cells[GridRow::root][9] = 1 - live.cells[GridRow::root][9]; });
        settle();

        juce::String label;
        EXPECT_EQ (history.undo (label), c.recorded);

        if (c.recorded)
        {
            EXPECT_EQ (label, "Click");
        }
    }
}

TEST_F (HistoryTest, ContinuousAnnouncementsRightAfterUndoAreIgnored)
{
    struct Case
    {
        juce::uint32 delayMs;
        bool recorded;
    };

    // The quiet window lasts 250 ms from the undo.
    for (const auto& c : { Case { 100, false }, Case { 249, false }, Case { 250, true }, Case { 300, true } })
    {
        SCOPED_TRACE (c.delayMs);
        history.ensureBaseline();
        editCell (GridRow::chord, 2, 1 - song.liveCells()[GridRow::chord][2], "Chord cell");
        settle();
        juce::String label;
        ASSERT_TRUE (history.undo (label));

        advance (c.delayMs);
        song.editLive ([&] (LiveLayer& live) { live.cells[GridRow::root][3] = 1 - live.cells[GridRow::root][3]; });
        history.announceEdit ("Root cell", true);
        settle();

        EXPECT_EQ (history.canUndo(), c.recorded);
        // A new step empties the redo stack.
        EXPECT_EQ (history.canRedo(), ! c.recorded);
        undoAll();
    }
}

TEST_F (HistoryTest, ContinuousAnnouncementKeepsThePendingClickLabel)
{
    history.ensureBaseline();
    history.announceEdit ("Preset loaded", false);
    song.setPlainValue (ParamIds::arpMode, 3.0f);
    advance (20);
    history.announceEdit ("Mode: Down", true);
    settle();

    juce::String label;
    ASSERT_TRUE (history.undo (label));
    EXPECT_EQ (label, "Preset loaded");
}

//==============================================================================
// Host automation between or during editor edits never becomes part of a step.
class HostAutomationTest : public HistoryTest,
                           public ::testing::WithParamInterface<const char*>
{
};

TEST_P (HostAutomationTest, StaysOutOfStepsAndSurvivesUndo)
{
    const auto* id = GetParam();
    history.ensureBaseline();
    const auto before = song.makeSnapshot();

    editCell (GridRow::chord, 0, 1, "Edit 1");
    settle();

    advance (500);
    hostMove (id, 0.7f);
    settle();

    editCell (GridRow::chord, 1, 1, "Edit 2");
    settle();

    // Automation while an edit is pending.
    editCell (GridRow::chord, 2, 1, "Edit 3");
    advance (5);
    hostMove (id, 0.3f);
    settle();

    const auto automated = song.plainValue (id);
    EXPECT_EQ (undoAll(), 3);
    EXPECT_EQ (song.plainValue (id), automated);
    EXPECT_EQ (song.liveCells(), before.scenes[0].cells);
}

INSTANTIATE_TEST_SUITE_P (GlobalAndPerScene, HostAutomationTest, ::testing::Values (ParamIds::arpSwing, ParamIds::arpGate));

// Run under ThreadSanitizer this shows the tracker and the history free of
// races with automation arriving on another thread while the editor works.
TEST_F (HistoryTest, ConcurrentAutomationNeverAddsSteps)
{
    history.ensureBaseline();
    const auto before = song.makeSnapshot();
    std::atomic<bool> editing { true };

    std::thread host ([this, &editing]
    {
        for (int i = 0; editing.load(); ++i)
        {
            song.setPlainValue (i % 2 == 0 ? ParamIds::arpSwing : ParamIds::arpGate, 0.2f + 0.001f * (float) (i % 500));
            std::this_thread::yield();
        }
    });

    for (int i = 0; i < 20; ++i)
    {
        editCell (GridRow::chord, i % 16, 1 - song.liveCells()[GridRow::chord][(size_t) (i % 16)], "Edit");
        settle();
        history.tick (false);
    }

    editing = false;
    host.join();
    settle();

    EXPECT_EQ (undoAll(), 20);
    EXPECT_EQ (song.liveCells(), before.scenes[0].cells);
}

TEST_F (HistoryTest, AutomatedSceneSettingSurvivesUndoAcrossAPendingSceneSwitch)
{
    for (const auto automateBeforeSwitch : { true, false })
    {
        SCOPED_TRACE (automateBeforeSwitch ? "before switch" : "after switch");
        song.switchScene (0);
        undoAll();
        history.ensureBaseline();

        editCell (GridRow::chord, 5, 1 - song.liveCells()[GridRow::chord][5], "Chord cell");

        if (automateBeforeSwitch)
            hostMove (ParamIds::arpGate, 0.8f);

        song.switchScene (1);

        // Past the window in which a host move would be taken for the echo
        // of the switch's own parameter writes.
        if (! automateBeforeSwitch)
        {
            advance (350);
            hostMove (ParamIds::arpGate, 0.8f);
        }

        const auto automated = song.makeSnapshot().scenes[automateBeforeSwitch ? 0 : 1].gate;
        settle();

        juce::String label;
        ASSERT_TRUE (history.undo (label));
        EXPECT_EQ (song.currentSceneIndex(), 0);
        EXPECT_EQ (song.makeSnapshot().scenes[automateBeforeSwitch ? 0 : 1].gate, automated);
        advance (1000);
    }
}

TEST_F (HistoryTest, TrackerTellsHostMovesFromEditorMovesAndEchoes)
{
    const auto gateBit = 1u << 10; // arpgate in the per-scene list
    const auto swingBit = 1u << 12; // arpswing in the global list

    struct Case
    {
        juce::uint32 echoDelayMs;
        bool hostMove;
    };

    auto value = 0.1f;

    for (const auto& c : { Case { 0, false }, Case { 299, false }, Case { 300, true } })
    {
        SCOPED_TRACE (c.echoDelayMs);
        advance (1000);
        const auto start = nowMs.load();

        // The editor's own moves on the message thread are never host moves.
        value += 0.2f;
        song.setPlainValue (ParamIds::arpGate, value);
        song.setPlainValue (ParamIds::arpSwing, value);
        EXPECT_EQ (tracker.movedSince (start).scene, 0u);
        EXPECT_EQ (tracker.movedSince (start).global, 0u);

        advance (c.echoDelayMs);
        hostMove (ParamIds::arpGate, value + 0.1f);
        hostMove (ParamIds::arpSwing, value + 0.1f);
        hostMove (ParamIds::arpSpice, value + 0.1f);

        const auto moved = tracker.movedSince (start);
        EXPECT_EQ (moved.scene, c.hostMove ? gateBit : 0u);
        EXPECT_EQ (moved.global, c.hostMove ? swingBit : 0u);

        // Moves before the given time do not count.
        EXPECT_EQ (tracker.movedSince (nowMs.load() + 1).global, 0u);
    }
}

//==============================================================================
// Whole-song edits: one step each, and undo/redo restore scenes, markers,
// custom scale and current scene.
struct WholeSongEdit
{
    const char* name;
    std::function<void (SongModel&, UndoHistory&)> apply;
};

void PrintTo (const WholeSongEdit& edit, std::ostream* os) { *os << edit.name; }

class WholeSongEditTest : public HistoryTest,
                          public ::testing::WithParamInterface<WholeSongEdit>
{
};

TEST_P (WholeSongEditTest, UndoAndRedoRestoreTheWholeSong)
{
    // Start away from scene 0 with something in the current scene.
    history.ensureBaseline();
    song.switchScene (3);
    history.announceEdit ("Scene 4", true);
    settle();
    editCell (GridRow::degree, 0, 2, "Degree cell");
    settle();
    advance (500);

    const auto before = song.makeSnapshot();
    GetParam().apply (song, history);
    advance (20);
    history.announceEdit ("Mode: Up", true); // a message caused by the model's own pushes
    settle();
    const auto after = song.makeSnapshot();
    ASSERT_NE (after, before);

    juce::String label;
    ASSERT_TRUE (history.undo (label));
    EXPECT_EQ (label, juce::String (GetParam().name));
    EXPECT_EQ (song.makeSnapshot(), before);
    EXPECT_EQ (song.currentSceneIndex(), 3);

    ASSERT_TRUE (history.redo (label));
    EXPECT_EQ (song.makeSnapshot(), after);

    ASSERT_TRUE (history.undo (label));
    ASSERT_TRUE (history.undo (label));
    EXPECT_EQ (label, "Degree cell");
}

INSTANTIATE_TEST_SUITE_P (
    Edits,
    WholeSongEditTest,
    ::testing::Values (
        WholeSongEdit { "Preset loaded",
                        [] (SongModel& song, UndoHistory& history)
                        {
                            history.commit();
                            history.announceEdit ("Preset loaded", false);
                            auto preset = song.makeSnapshot();
                            preset.scenes[5].cells[GridRow::chord].fill (1);
                            preset.scenes[5].mode = 2;
                            preset.scenes[9].ties[GridRow::step][3] = 1;
                            preset.markers[1].used = true;
                            preset.markers[1].stepPos = 16;
                            preset.markers[1].actions[0].sceneTarget = 5;
                            preset.customScale = 0x0ad5;
                            preset.globals[0] = song.parameters().getParameter (ParamIds::root)->convertTo0to1 (7.0f);
                            preset.currentSceneIndex = 5;
                            song.restoreSnapshot (preset);
                        } },
        WholeSongEdit { "Arrangement generated",
                        [] (SongModel& song, UndoHistory& history)
                        {
                            history.announceEdit ("Arrangement generated", false);
                            std::vector<Scene> generated (4);

                            for (size_t i = 0; i < generated.size(); ++i)
                            {
                                generated[i].mode = (int) i + 1;
                                generated[i].cells[GridRow::degree][i] = 3;
                            }

                            song.editMarkers ([&] (Markers& markers) {
                                markers[2].used = true;
                                markers[2].stepPos = 32;
                                markers[2].actions = { MarkerAction {}, MarkerAction {} };
                                markers[2].actions[1].action = ActionKind::transpose;
                            });
                            song.replaceScenes (generated);
                        } },
        WholeSongEdit { "Randomized",
                        [] (SongModel& song, UndoHistory& history)
                        {
                            song.setPlainValue (ParamIds::arpMode, 6.0f);
                            song.setPlainValue (ParamIds::arpOctaves, 3.0f);
                            song.setPlainValue (ParamIds::arpChordType, 2.0f);
                            song.setPlainValue (ParamIds::scale, 4.0f);

                            song.editLive ([&] (LiveLayer& live) {
                                for (auto& row : live.cells)
                                    row.fill (0);

                                live.cells[GridRow::root].fill (1);
                                live.lanes[1][0] = 90;
                            });
                            history.announceEdit ("Randomized", false);
                        } }),
    [] (const ::testing::TestParamInfo<WholeSongEdit>& paramInfo)
    {
        return juce::String (paramInfo.param.name).removeCharacters (" ").toStdString();
    });

TEST_F (HistoryTest, UndoAndRedoAcrossASceneSwitch)
{
    history.ensureBaseline();
    const auto initial = song.makeSnapshot();

    editCell (GridRow::chord, 4, 1, "Scene 1 edit");
    settle();

    // The switch itself is no step; the next edit comes while its
    // announcement is still pending.
    song.switchScene (2);
    history.announceEdit ("Scene 3", true);
    settle();
    advance (50);

    editParameter (ParamIds::arpMode, 4.0f, "Mode");
    settle();
    const auto final = song.makeSnapshot();

    juce::String label;
    ASSERT_TRUE (history.undo (label));
    EXPECT_EQ (label, "Mode");
    EXPECT_EQ (song.currentSceneIndex(), 2);

    ASSERT_TRUE (history.undo (label));
    EXPECT_EQ (label, "Scene 1 edit");
    EXPECT_EQ (song.makeSnapshot(), initial);
    EXPECT_EQ (song.currentSceneIndex(), 0);
    EXPECT_FALSE (history.undo (label));

    ASSERT_TRUE (history.redo (label));
    ASSERT_TRUE (history.redo (label));
    EXPECT_EQ (song.makeSnapshot(), final);
    EXPECT_EQ (song.currentSceneIndex(), 2);
}
} // namespace
