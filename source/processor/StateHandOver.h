#pragma once

#include "model/PluginState.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <mutex>
#include <optional>

// What a host's state calls on a thread of its own exchange with the
// message thread, so that neither ever waits for the other: the message
// thread publishes an immutable copy of the song whenever it changed, which
// a save on any other thread serialises; a load on another thread leaves its
// document here and the message thread applies it. The mutex guards only
// pointer swaps and copies of a document; nobody holds it while working.
class StateHandOver final
{
public:
    // Message thread.
    void publish (std::shared_ptr<const PluginState::SavedSong> copy)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        published = std::move (copy);
    }

    // Any thread: the last copy published; null before the first.
    std::shared_ptr<const PluginState::SavedSong> latest() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return published;
    }

    // Any thread: a document to load, replacing one not yet applied.
    void offerDocument (juce::MemoryBlock document)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        pending = std::move (document);
        ++pendingNumber;
    }

    struct PendingLoad
    {
        juce::MemoryBlock document;
        int number = 0;
    };

    // Any thread: the document a load left that is not applied yet.
    std::optional<PendingLoad> pendingLoad() const
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (! pending)
            return std::nullopt;

        return PendingLoad { *pending, pendingNumber };
    }

    // Message thread, once the load is applied and the song published: a
    // save sees the pending document until then, and the published song
    // from then on. A newer document offered meanwhile stays.
    void finishLoad (int number)
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (number == pendingNumber)
            pending.reset();
    }

private:
    mutable std::mutex mutex;
    std::shared_ptr<const PluginState::SavedSong> published;
    std::optional<juce::MemoryBlock> pending;
    int pendingNumber = 0;
};
