#include "engine/PreviewSet.h"

const PatternPreview* PreviewSet::acquire (Reader reader) noexcept
{
    // acq_rel: acquire sees the finished render; release orders this reader's
    // reads of the buffer it held before against the writer reusing it.
    const auto index = state.fetch_or (heldBit ((int) reader), std::memory_order_acq_rel) & indexMask;
    return index == noBuffer ? nullptr : &buffers[index];
}

const PatternPreview* PreviewSet::getPublished() const noexcept
{
    const auto index = state.load (std::memory_order_acquire) & indexMask;
    return index == noBuffer ? nullptr : &buffers[index];
}

PatternPreview& PreviewSet::beginWrite() noexcept
{
    const auto published = state.load (std::memory_order_acquire) & indexMask;

    // One buffer more than the published one and the readers' ones: always a free one.
    for (unsigned int i = 0; i < (unsigned int) bufferCount; ++i)
    {
        if (i != published && i != held[0] && i != held[1])
        {
            writeIndex = i;
            break;
        }
    }

    return buffers[writeIndex];
}

void PreviewSet::publish() noexcept
{
    const auto next = generation.load (std::memory_order_relaxed) + 1;
    buffers[writeIndex].generation = next;

    const auto previous = state.exchange (writeIndex, std::memory_order_acq_rel);

    // A reader only acquires the published buffer: when it took the previous
    // one, that is what it holds now; otherwise it still holds whatever it
    // held at the previous publication.
    for (int reader = 0; reader < readerCount; ++reader)
        if ((previous & heldBit (reader)) != 0)
            held[(size_t) reader] = previous & indexMask;

    generation.store (next, std::memory_order_release);
}
