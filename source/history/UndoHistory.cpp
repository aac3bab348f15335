#include "history/UndoHistory.h"

#include "history/ParameterMoves.h"
#include "history/SnapshotDiff.h"

namespace PwkUndo
{
namespace
{
// An announcement that changed nothing is kept this long in case its change
// lands a little later, then dropped.
constexpr juce::uint32 emptyAnnouncementMs = 399;

// Continuous announcements this soon after an undo or redo come from its own
// parameter writes.
constexpr juce::uint32 afterTransferQuietMs = 250;
} // namespace

UndoHistory::UndoHistory (SongModel& songToTrack, HostMoveTracker* moveTracker, Clock clockToUse)
    : song (songToTrack), tracker (moveTracker), clock (std::move (clockToUse))
{
}

void UndoHistory::performRequestedClear()
{
    if (! clearRequested.exchange (false))
        return;

    undoSteps.clear();
    redoSteps.clear();
    pending = false;
    baselineValid = false;
}

void UndoHistory::announceEdit (const juce::String& label, bool continuous)
{
    performRequestedClear();

    if (! baselineValid)
        return;

    const auto now = clock();

    if (continuous)
    {
        if (now < quietUntil)
            return;

        if (pending && ! pendingContinuous)
        {
            pendingTime = now;
            return;
        }
    }

    pendingLabel = label;
    pendingContinuous = continuous;
    pending = true;
    pendingTime = now;
}

void UndoHistory::commit()
{
    performRequestedClear();

    if (! pending || ! baselineValid)
    {
        pending = false;
        return;
    }

    const auto takenAt = clock();
    auto patch = song.makeSnapshot();
    const auto mask = maskedDiff (patch);

    if (hasChanged (patch, mask))
        pushStep (std::move (patch), mask, takenAt);
    else
        setBaseline (std::move (patch), takenAt);
}

void UndoHistory::tick (bool pointerBusy)
{
    performRequestedClear();

    // Stamps the host's moves with the time of the tick that saw them.
    if (tracker != nullptr)
        tracker->takeInMoves();

    if (! baselineValid)
    {
        ensureBaseline();
        return;
    }

    // Unannounced changes, such as host automation, are absorbed here; a
    // tick that finds nothing changed copies nothing.
    if (! pending)
    {
        if (songMatchesBaseline())
            baselineTime = clock();
        else
            takeBaseline();

        return;
    }

    if (pointerBusy)
        return;

    const auto takenAt = clock();
    auto patch = song.makeSnapshot();
    const auto mask = maskedDiff (patch);

    if (hasChanged (patch, mask))
    {
        pushStep (std::move (patch), mask, takenAt);
        return;
    }

    baseline.currentSceneIndex = patch.currentSceneIndex;

    if (takenAt - pendingTime > emptyAnnouncementMs)
        setBaseline (std::move (patch), takenAt);
}

void UndoHistory::ensureBaseline()
{
    performRequestedClear();

    if (! pending)
        takeBaseline();
}

bool UndoHistory::undo (juce::String& label)
{
    commit();
    return transfer (undoSteps, redoSteps, label);
}

bool UndoHistory::redo (juce::String& label)
{
    commit();
    return transfer (redoSteps, undoSteps, label);
}

bool UndoHistory::canUndo() const noexcept
{
    return ! undoSteps.empty() && ! clearRequested.load();
}

bool UndoHistory::canRedo() const noexcept
{
    return ! redoSteps.empty() && ! clearRequested.load();
}

ChangeMask UndoHistory::maskedDiff (const SongSnapshot& patch) const
{
    auto mask = diff (baseline, patch);

    if (tracker == nullptr)
        return mask;

    const auto moved = tracker->movedSince (baselineTime);
    mask.global &= ~moved.global;

    // Per-scene parameters only ever belong to the live scene, which is one
    // of these two.
    for (auto index : { baseline.currentSceneIndex, patch.currentSceneIndex })
    {
        const auto slot = (size_t) juce::jlimit (0, (int) mask.scenes.size() - 1, index);
        mask.scenes[slot] = (juce::uint16) (mask.scenes[slot] & ~moved.scene);
    }

    return mask;
}

bool UndoHistory::hasChanged (const SongSnapshot& patch, const ChangeMask& mask) const
{
    return ! mask.isEmpty() || ! equalContent (baseline, patch);
}

bool UndoHistory::songMatchesBaseline() const
{
    if (ParameterMoves::movesAnywhere() != baselineMoves || song.rememberedSyncedRate() != baselineSyncedRate
        || song.currentSceneIndex() != baseline.currentSceneIndex || song.customScale() != baseline.customScale
        || ! (song.markers() == baseline.markers))
        return false;

    const auto current = (size_t) baseline.currentSceneIndex;
    const auto& live = baseline.scenes[current];

    if (! (song.liveCells() == live.cells && song.liveLanes() == live.ccLanes && song.liveTies() == live.ties))
        return false;

    // The current scene's stored slot is not the song's: the live layer is.
    for (size_t slot = 0; slot < baseline.scenes.size(); ++slot)
        if (slot != current && ! (song.scenes()[slot] == baseline.scenes[slot]))
            return false;

    return true;
}

void UndoHistory::setBaseline (SongSnapshot patch, juce::uint32 takenAt)
{
    baseline = std::move (patch);
    baselineTime = takenAt;
    baselineValid = true;
    pending = false;
}

void UndoHistory::takeBaseline()
{
    // The time and the moves are read first: a host move that lands while
    // the snapshot is being copied then counts as "since the baseline" and
    // stays masked, and the next tick copies again.
    const auto takenAt = clock();
    const auto moves = ParameterMoves::movesAnywhere();
    const auto syncedRate = song.rememberedSyncedRate();
    setBaseline (song.makeSnapshot(), takenAt);
    baselineMoves = moves;
    baselineSyncedRate = syncedRate;
}

void UndoHistory::pushStep (SongSnapshot patch, const ChangeMask& mask, juce::uint32 takenAt)
{
    undoSteps.push_back ({ std::move (baseline), pendingLabel, patch.currentSceneIndex, mask });

    if (undoSteps.size() > maxUndoSteps)
        undoSteps.pop_front();

    redoSteps.clear();
    setBaseline (std::move (patch), takenAt);
}

bool UndoHistory::transfer (std::deque<UndoStep>& from, std::deque<UndoStep>& to, juce::String& label)
{
    if (from.empty())
        return false;

    auto step = std::move (from.back());
    from.pop_back();

    auto current = song.makeSnapshot();
    const auto target = transferTarget (step.snapshot, step.mask, current);

    label = step.label;
    to.push_back ({ std::move (current), std::move (step.label), step.sceneIndex, step.mask });

    // The restore's parameter writes happen on this thread, so the tracker
    // counts them as editor moves, not host moves.
    song.restoreSnapshot (target);

    takeBaseline();
    quietUntil = clock() + afterTransferQuietMs;
    return true;
}
} // namespace PwkUndo
