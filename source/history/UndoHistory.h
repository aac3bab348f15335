#pragma once

#include "history/Clock.h"
#include "history/HostMoveTracker.h"
#include "history/UndoStep.h"
#include "model/SongModel.h"

#include <atomic>
#include <deque>

namespace PwkUndo
{
// Snapshot-based undo and redo of the patch. The editor announces each edit
// with the message it showed; once the edit has settled the patch is compared
// with the baseline (the patch after the last recorded step) and, if anything
// tracked changed, the baseline becomes the "before" state of a new step.
// Parameters the host moved meanwhile are left out of the step.
//
// Everything except requestClear() runs on the message thread.
class UndoHistory final
{
public:
    static constexpr size_t maxUndoSteps = 100;

    // The tracker may be null (no host moves are then excluded).
    UndoHistory (SongModel& song, HostMoveTracker* tracker, Clock clock = systemMilliseconds);

    // The editor just changed something and showed this message. continuous
    // is true for messages caused while the model pushes parameters itself
    // (scene switch, preset load); they never replace a pending click's label.
    void announceEdit (const juce::String& label, bool continuous);

    // Records the pending edit now (editor closing, before a preset load).
    void commit();

    // The editor's periodic timer. pointerBusy while a drag or a recent wheel
    // gesture is in progress, so the gesture becomes one step.
    void tick (bool pointerBusy);

    // An announced edit waits to be recorded: the timer should keep ticking.
    bool hasPendingEdit() const noexcept { return pending; }

    // Takes a baseline if none is held and nothing is pending (editor opening).
    void ensureBaseline();

    // Each gives back false when its stack is empty; otherwise restores the
    // step, moves it to the other stack and gives back its label.
    bool undo (juce::String& label);
    bool redo (juce::String& label);

    // For the undo and redo buttons' enablement.
    bool canUndo() const noexcept;
    bool canRedo() const noexcept;

    // Any thread: the host loaded a project. The next history operation
    // empties both stacks and drops the baseline.
    void requestClear() noexcept { clearRequested.store (true); }

private:
    void performRequestedClear();
    ChangeMask maskedDiff (const SongSnapshot& patch) const;
    bool hasChanged (const SongSnapshot& patch, const ChangeMask& mask) const;
    void pushStep (SongSnapshot patch, const ChangeMask& mask, juce::uint32 takenAt);
    void setBaseline (SongSnapshot patch, juce::uint32 takenAt);
    void takeBaseline();
    // True when the song still holds what the baseline does, told without
    // copying it.
    bool songMatchesBaseline() const;
    bool transfer (std::deque<UndoStep>& from, std::deque<UndoStep>& to, juce::String& label);

    SongModel& song;
    HostMoveTracker* tracker;
    Clock clock;

    SongSnapshot baseline;
    bool baselineValid = false;
    juce::uint32 baselineTime = 0;
    // The parameter moves and the synced rate when takeBaseline last ran; a
    // baseline set otherwise holds a song of later than that.
    juce::uint32 baselineMoves = 0;
    int baselineSyncedRate = -1;

    std::atomic<bool> clearRequested { false };

    bool pending = false;
    bool pendingContinuous = false;
    juce::String pendingLabel;
    juce::uint32 pendingTime = 0;

    // Continuous announcements before this are the echoes of an undo or redo.
    juce::uint32 quietUntil = 0;

    std::deque<UndoStep> undoSteps;
    std::deque<UndoStep> redoSteps;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UndoHistory)
};
} // namespace PwkUndo
