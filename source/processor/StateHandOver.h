#pragma once

#include "model/PluginState.h"

#include <memory>
#include <mutex>
#include <optional>

// What the host's state calls exchange with the message thread, so that a
// host thread never waits for it. Every load has a number, taken in the
// order loads begin; the copy a save writes and the load the message thread
// adopts are always those of the newest load, whatever the threads. The
// mutex guards only pointer swaps; nobody holds it while working.
class StateHandOver final
{
public:
    // Any thread, with loads one at a time: the number of the load that
    // begins now, newer than every load before it.
    int beginLoad()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return ++newestLoad;
    }

    // Any thread: the number of the newest load begun.
    int newestLoadNumber() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return newestLoad;
    }

    // Any thread: a load's song for the message thread to adopt and the copy
    // a save writes from now on.
    void handOver (int number, std::shared_ptr<const PluginState::LoadedState> loaded,
                   std::shared_ptr<const PluginState::SavedSong> copy)
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (number != newestLoad)
            return;

        pending = PendingLoad { std::move (loaded), number };
        published = std::move (copy);
    }

    // Message thread: a copy of the song as of the given load; refused once
    // a newer load has begun, since its song is what a save must write.
    void publish (std::shared_ptr<const PluginState::SavedSong> copy, int loadNumber)
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (loadNumber != newestLoad)
            return;

        published = std::move (copy);
    }

    // Any thread: the last copy published; null before the first.
    std::shared_ptr<const PluginState::SavedSong> latest() const
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return published;
    }

    struct PendingLoad
    {
        std::shared_ptr<const PluginState::LoadedState> loaded;
        int number = 0;
    };

    // Message thread: the load handed over after the given one, if any.
    std::optional<PendingLoad> pendingAfter (int adopted) const
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (! pending || pending->number <= adopted)
            return std::nullopt;

        return pending;
    }

    // Message thread, once the load is adopted: its document can go.
    void finishLoad (int number)
    {
        const std::lock_guard<std::mutex> lock (mutex);

        if (pending && pending->number == number)
            pending.reset();
    }

private:
    mutable std::mutex mutex;
    std::shared_ptr<const PluginState::SavedSong> published;
    std::optional<PendingLoad> pending;
    int newestLoad = 0;
};
