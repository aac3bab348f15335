#pragma once

#include "engine/PatternPreview.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>

// Hands rendered loops from the renderer to their readers without locks.
//
// Four buffers: the published one, the one the audio thread may still be
// reading, the one an editor view may still be reading, and a free one that
// the next render fills. A render only ever writes a buffer that is neither
// published nor possibly held by a reader, so a buffer is never cleared or
// resized while it can be read, however many renders follow each other.
//
// Reader protocol
// - Each reader is one thread at a time: Reader::audio is the audio thread,
//   Reader::editor the message thread (roll view, MIDI export).
// - acquire (reader) returns the latest publication (nullptr before the
//   first) and pins it for that reader. The buffer stays untouched until the
//   same reader's next acquire; there is nothing to release. The audio thread
//   calls it once at the start of a block and uses the result for the whole
//   block. acquire is one atomic read-modify-write: wait-free, no allocation.
// - getPublished() is for the rendering thread itself (no pin).
// - Only one thread renders at a time (beginWrite ... publish); the caller
//   makes sure of that.
class PreviewSet final
{
public:
    enum class Reader { audio, editor };

    static constexpr int bufferCount = 4;

    PreviewSet() = default;

    // The reader's thread. Takes the latest publication and pins it.
    const PatternPreview* acquire (Reader reader = Reader::audio) noexcept;

    // Rendering thread. The latest publication, or nullptr before the first.
    const PatternPreview* getPublished() const noexcept;

    // Any thread: the generation of the latest publication, 0 before the first.
    int getGeneration() const noexcept { return generation.load (std::memory_order_acquire); }

    // Rendering thread. The buffer the next render writes: never the
    // published buffer nor one a reader may be reading.
    PatternPreview& beginWrite() noexcept;

    // Rendering thread. Stamps the next generation on the buffer returned by
    // beginWrite and makes it the published one.
    void publish() noexcept;

private:
    static constexpr int readerCount = 2;
    static constexpr unsigned int noBuffer = 7;
    static constexpr unsigned int indexMask = 7;

    static constexpr unsigned int heldBit (int reader) noexcept { return 8u << reader; }

    std::array<PatternPreview, bufferCount> buffers;

    // The published index (or noBuffer) plus, per reader, a bit set when that
    // reader has acquired it since it was published.
    std::atomic<unsigned int> state { noBuffer };
    std::atomic<int> generation { 0 };

    // Writer-side bookkeeping, touched only by the rendering thread.
    std::array<unsigned int, readerCount> held { noBuffer, noBuffer };
    unsigned int writeIndex = 0;

    JUCE_DECLARE_NON_COPYABLE (PreviewSet)
};
