#pragma once

#include "engine/HeldNotes.h"
#include "engine/PatternPreview.h"
#include "engine/PatternRenderer.h"
#include "engine/RenderInput.h"
#include "model/SongRenderSnapshot.h"

class SongModel;

// What a pattern rendered inside a block was made from. Two renders from
// equal keys give the same pattern.
struct InBlockRenderKey
{
    int snapshotRevision = -1;
    int heldNotesRevision = -1;
    int parameterRevision = -1;
    int forcedScene = -1;
    bool playsByItself = false;

    bool operator== (const InBlockRenderKey& other) const noexcept
    {
        return snapshotRevision == other.snapshotRevision && heldNotesRevision == other.heldNotesRevision
               && parameterRevision == other.parameterRevision && forcedScene == other.forcedScene
               && playsByItself == other.playsByItself;
    }

    bool operator!= (const InBlockRenderKey& other) const noexcept { return ! (*this == other); }
};

// The audio thread's own render of the playing pattern, from the latest
// published song snapshot, the parameters and its own held notes, so that it
// never reads what the message thread is editing and never waits for it.
// Everything here belongs to the audio thread.
class InBlockRenderer final
{
public:
    // The storage a realtime render may fill; a pattern that needs more is
    // left to the message thread.
    static constexpr size_t maxNotes = 16384;
    static constexpr size_t maxCcEvents = 8192;
    static constexpr size_t maxSpans = 256;
    static constexpr size_t maxStepTimes = 8192;

    // Message thread: reserves everything a realtime render uses.
    InBlockRenderer();

    // Renders again when anything the pattern is made from has changed since
    // the last render (parameterRevision counts parameter changes); returns
    // the pattern, valid until the next call. In realtime the render never
    // allocates: nullptr when the pattern did not fit the reserved storage.
    const PatternPreview* render (const SongModel& song, SongSnapshotExchange& snapshots, const HeldNotes& held,
                                  bool playsByItself, int parameterRevision, bool realtime);

    // The pattern of the last render, without rendering; nullptr when there
    // is none or it did not fit.
    const PatternPreview* getLast() const noexcept { return rendered && ! pattern.overflowed ? &pattern : nullptr; }

    // prepareToPlay: the next call renders whatever it finds.
    void reset() noexcept { key = {}; }

private:
    RenderInput input;
    PatternPreview pattern;
    RenderScratch scratch;
    InBlockRenderKey key;
    bool rendered = false;

    // Counts down, so it never equals a published generation (those count
    // up from 1) and the player sees every render as a new pattern.
    int nextGeneration = -1;

    JUCE_DECLARE_NON_COPYABLE (InBlockRenderer)
};
