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

bool PatternPublisher::refresh (SongModel& song, const HeldNotes& heldNotes, bool playsByItself)
{
    const RenderSlot slot (*this);

    if (! slot.isHeld())
        return false;

    if (! song.isPreviewDirty() && heldNotes.getRevision() == lastHeldRevision)
        return true;

    // Cleared before the snapshot is taken, so an edit made meanwhile marks
    // the song dirty again for the next refresh.
    if (song.takePreviewDirty())
        songSnapshots.publish (song);

    const auto held = heldNotes.copySnapshot();
    lastHeldRevision = held.revision;

    fillRenderInput (input, song, songSnapshots.latestPublished(), held, playsByItself, false);
    renderInto (followPitch, input);

    if (fixedRootWanted.load())
    {
        input.useSingleNote (selfPlayNote (song.intValue (ParamIds::root)));
        renderInto (fixedRoot, input);
    }

    return true;
}

bool PatternPublisher::renderFollowPitch (const SongModel& song, const HeldNotesSnapshot& held,
                                          bool playsByItself, bool forceRoot)
{
    const RenderSlot slot (*this);

    if (! slot.isHeld())
        return false;

    // The song may have changed since the last refresh; it stays marked
    // dirty, so that refresh still renders fixedRoot.
    songSnapshots.publish (song);
    fillRenderInput (input, song, songSnapshots.latestPublished(), held, playsByItself, forceRoot);
    renderInto (followPitch, input);
    return true;
}

const PatternPreview* PatternPublisher::acquireForView (bool followPitchOn) noexcept
{
    return (followPitchOn ? followPitch : fixedRoot).acquire (PreviewSet::Reader::editor);
}
