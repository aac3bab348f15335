#pragma once

#include "engine/PatternPreview.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// Hands rendered loops from the renderer to their readers without locks.
//
// Three buffers: the published one, the one the audio thread may still be
// reading, and a free one that the next render fills. The renderer only ever
// writes a buffer that is neither published nor possibly held by the audio
// thread, so a published buffer is never cleared or resized while it can be
// read.
//
// Reader protocol
// - Audio thread (the one pinning reader): call acquire() once at the start
//   of a block and use the returned pattern (nullptr before the first
//   publication) for the whole block. The buffer stays untouched until the
//   next acquire(); there is nothing to release. acquire() is one atomic
//   read-modify-write: wait-free, no allocation.
// - The thread that renders (the message thread): getPublished() gives the
//   latest pattern; it stays valid until the next render has been published.
//   A reader that keeps it across more than one further render must copy
//   what it needs.
// - Only one thread renders at a time (beginWrite ... publish).
class PreviewSet final
{
public:
    static constexpr int bufferCount = 3;

    PreviewSet() = default;

    // Audio thread. Takes the latest publication and marks it as held.
    const PatternPreview* acquire() noexcept;

    // Rendering thread. The latest publication, or nullptr before the first.
    const PatternPreview* getPublished() const noexcept;

    // Any thread: the generation of the latest publication, 0 before the first.
    int getGeneration() const noexcept { return generation.load (std::memory_order_acquire); }

    // Rendering thread. The buffer the next render writes: never the published
    // buffer nor the one the audio thread may be reading.
    PatternPreview& beginWrite() noexcept;

    // Rendering thread. Stamps the next generation on the buffer returned by
    // beginWrite and makes it the published one.
    void publish() noexcept;

private:
    static constexpr unsigned int noBuffer = 3;
    static constexpr unsigned int indexMask = 3;
    static constexpr unsigned int heldBit = 4;

    std::array<PatternPreview, bufferCount> buffers;

    // Published index (or noBuffer) plus heldBit when the audio thread has
    // acquired it since it was published.
    std::atomic<unsigned int> state { noBuffer };
    std::atomic<int> generation { 0 };

    // Writer-side bookkeeping, touched only by the rendering thread.
    unsigned int audioHeld = noBuffer;
    unsigned int writeIndex = 0;

    JUCE_DECLARE_NON_COPYABLE (PreviewSet)
};
