#pragma once

#include "engine/HeldNotes.h"
#include "engine/PreviewSet.h"
#include "engine/RenderInput.h"
#include "model/SongRenderSnapshot.h"

#include <atomic>

class SongModel;

// The processor's two preview sets and the decision when to re-render them.
//
// - followPitch is rendered from the held notes (or the Autoplay
//   root); the audio thread plays it: followPitch.acquire() once per block.
// - fixedRoot is rendered from the root note alone, only while
//   fixedRootWanted is set; it is never played.
//
// Renders run on the message thread (the processor's timer and render poll,
// standalone Play), inside prepareToPlay and in a host's load on any thread.
// Should two threads try to render at once, the later one gives up instead
// of waiting (the song stays marked dirty, so a later refresh renders); only
// a load waits, for a render already under way, which never waits itself.
class PatternPublisher final
{
public:
    PatternPublisher() = default;

    PreviewSet followPitch;
    PreviewSet fixedRoot;

    // Set by the Arranger tab while its "Follow pitch" toggle is off.
    std::atomic<bool> fixedRootWanted { true };

    // The song as the renders here last saw it, for renders on the audio
    // thread: every refresh that finds the song dirty publishes it first.
    // Written by whoever holds the render slot.
    SongSnapshotExchange songSnapshots;

    // Any thread: the revision of the song snapshot published last.
    int publishedSongRevision() const noexcept { return publishedRevision.load (std::memory_order_acquire); }

    // A load on any thread: the loaded song and its patterns are published
    // here before the load returns, so the next block plays them; the song
    // model adopts the song later on the message thread. From beginLoad
    // until finishAdopting with the same number (or a newer one), refresh
    // and renderFollowPitch publish nothing from the model, whose song is
    // older. Numbers grow with every load.
    void beginLoad (int number) noexcept { newestLoad.store (number, std::memory_order_seq_cst); }
    void finishAdopting (int number) noexcept { adoptedLoad.store (number, std::memory_order_seq_cst); }

    // Any thread, after beginLoad: publishes the loaded song and renders its
    // patterns from it and the parameters, waiting for a render under way.
    void publishLoadedSong (const SongModel& song, const SongRenderSnapshot& loaded, const HeldNotesSnapshot& held,
                            bool playsByItself);

    // Message thread: the processor's timer and render poll. Renders
    // followPitch (and fixedRoot when wanted) when the song is marked dirty
    // or the held notes changed since the last refresh. Returns false only
    // when another thread was rendering or a load is not adopted yet; true means the published
    // patterns are up to date (rendered now or nothing to do); the set's
    // generation tells whether a render happened.
    // playsByItself: standalone Play is on (standalone build) or `autoplay`
    // is on (elsewhere).
    bool refresh (SongModel& song, const HeldNotes& heldNotes, bool playsByItself);

    // prepareToPlay (forceRoot off) and the standalone Play button when it
    // starts (forceRoot on): renders followPitch at once. Returns false only when
    // another thread was rendering or a load is not adopted yet.
    bool renderFollowPitch (const SongModel& song, const HeldNotesSnapshot& held, bool playsByItself,
                            bool forceRoot);

    // One render at a time, without making anyone wait: a render that
    // cannot take the slot gives up. Whoever holds it is, to the others, a
    // render running on another thread.
    class RenderSlot final
    {
    public:
        explicit RenderSlot (PatternPublisher& publisher) noexcept;
        ~RenderSlot();

        bool isHeld() const noexcept { return held; }

    private:
        std::atomic<bool>& flag;
        bool held = false;

        JUCE_DECLARE_NON_COPYABLE (RenderSlot)
    };

    // Message thread (roll view, MIDI export): the latest pattern of the set
    // shown for the "Follow pitch" state, pinned until the next call for the
    // same set; may be nullptr.
    const PatternPreview* acquireForView (bool followPitchOn) noexcept;

private:
    static void renderInto (PreviewSet& set, const RenderInput& input);
    bool modelIsBehind() const noexcept;
    void publishSnapshotRevision() noexcept;
    void renderSets (const SongModel& song, const HeldNotesSnapshot& held, bool playsByItself);

    std::atomic<bool> rendering { false };
    std::atomic<int> newestLoad { 0 };
    std::atomic<int> adoptedLoad { 0 };
    std::atomic<int> publishedRevision { 0 };
    int lastHeldRevision = -1; // guarded by rendering
    RenderInput input; // guarded by rendering; reused for its storage

    JUCE_DECLARE_NON_COPYABLE (PatternPublisher)
};
