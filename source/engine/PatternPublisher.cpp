#include "engine/PatternPublisher.h"

#include "engine/PatternRenderer.h"
#include "model/SongModel.h"
#include "model/ParameterIds.h"

PatternPublisher::RenderSlot::RenderSlot (PatternPublisher& publisher) noexcept
    : flag (publisher.rendering)
{
    auto expected = false;
    held = flag.compare_exchange_strong (expected, true, std::memory_order_acquire);
}

PatternPublisher::RenderSlot::~RenderSlot()
{
    if (held)
        flag.store (false, std::memory_order_release);
}

void PatternPublisher::renderInto (PreviewSet& set, const RenderInput& input)
{
    auto& buffer = set.beginWrite();
    renderPreview (buffer, input);
    set.publish();
}

bool PatternPublisher::modelIsBehind() const noexcept
{
    return newestLoad.load (std::memory_order_seq_cst) > adoptedLoad.load (std::memory_order_seq_cst);
}

void PatternPublisher::publishSnapshotRevision() noexcept
{
    publishedRevision.store (songSnapshots.latestPublished().revision, std::memory_order_release);
}

void PatternPublisher::renderSets (const SongModel& song, const HeldNotesSnapshot& held, bool playsByItself)
{
    lastHeldRevision = held.revision;

    fillRenderInput (input, song, songSnapshots.latestPublished(), held, playsByItself, false);
    renderInto (followPitch, input);

    if (fixedRootWanted.load())
    {
        input.useSingleNote (selfPlayNote (song.intValue (ParamIds::root)));
        renderInto (fixedRoot, input);
    }
}

void PatternPublisher::publishLoadedSong (const SongModel& song, const SongRenderSnapshot& loaded,
                                          const HeldNotesSnapshot& held, bool playsByItself)
{
    // Whoever holds the slot is rendering, which takes a bounded time and
    // waits for nothing.
    for (;;)
    {
        const RenderSlot slot (*this);

        if (slot.isHeld())
        {
            songSnapshots.publish (loaded);
            publishSnapshotRevision();
            renderSets (song, held, playsByItself);
            return;
        }

        juce::Thread::yield();
    }
}

bool PatternPublisher::refresh (SongModel& song, const HeldNotes& heldNotes, bool playsByItself)
{
    const RenderSlot slot (*this);

    if (! slot.isHeld() || modelIsBehind())
        return false;

    if (! song.isPreviewDirty() && heldNotes.getRevision() == lastHeldRevision)
        return true;

    // Cleared before the snapshot is taken, so an edit made meanwhile marks
    // the song dirty again for the next refresh.
    if (song.takePreviewDirty())
    {
        songSnapshots.publish (song);
        publishSnapshotRevision();
    }

    renderSets (song, heldNotes.copySnapshot(), playsByItself);
    return true;
}

bool PatternPublisher::renderFollowPitch (const SongModel& song, const HeldNotesSnapshot& held,
                                          bool playsByItself, bool forceRoot)
{
    const RenderSlot slot (*this);

    if (! slot.isHeld() || modelIsBehind())
        return false;

    // The song may have changed since the last refresh; it stays marked
    // dirty, so that refresh still renders fixedRoot.
    songSnapshots.publish (song);
    publishSnapshotRevision();
    fillRenderInput (input, song, songSnapshots.latestPublished(), held, playsByItself, forceRoot);
    renderInto (followPitch, input);
    return true;
}

const PatternPreview* PatternPublisher::acquireForView (bool followPitchOn) noexcept
{
    return (followPitchOn ? followPitch : fixedRoot).acquire (PreviewSet::Reader::editor);
}
