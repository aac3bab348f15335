#include "editor/ParameterWatcher.h"

#include <algorithm>
#include <utility>

struct ParameterWatcher::Watch final : juce::AudioProcessorValueTreeState::Listener
{
    Watch (ParameterWatcher& watcherToTell, juce::String id, juce::Component* ownerComponent, std::function<void()> callback)
        : watcher (watcherToTell), parameterId (std::move (id)), owned (ownerComponent != nullptr), owner (ownerComponent), onMove (std::move (callback))
    {
    }

    // Any thread.
    void parameterChanged (const juce::String&, float) override
    {
        if (! juce::MessageManager::existsAndIsCurrentThread())
        {
            moved.store (true, std::memory_order_release);
            return;
        }

        if (watcher.onMessageThreadMove != nullptr)
            watcher.onMessageThreadMove();

        // Last: the callback may end this watch.
        if (owned)
        {
            moved.store (true, std::memory_order_release);
            watcher.triggerAsyncUpdate();
        }
        else if (! ended)
            watcher.runAtOnce (*this);
    }

    bool canRun() const { return ! ended && (! owned || owner != nullptr); }

    ParameterWatcher& watcher;
    const juce::String parameterId;
    const bool owned;
    juce::Component::SafePointer<juce::Component> owner;
    const std::function<void()> onMove;
    std::atomic<bool> moved { false };
    // Message thread.
    bool ended = false;
};

ParameterWatcher::ScopedWatch::ScopedWatch (ParameterWatcher& watcherToUse, Watch& watchToEnd)
    : watcher (&watcherToUse), watch (&watchToEnd) {}

ParameterWatcher::ScopedWatch::ScopedWatch (ScopedWatch&& other) noexcept
    : watcher (std::move (other.watcher)), watch (std::exchange (other.watch, nullptr)) {}

ParameterWatcher::ScopedWatch& ParameterWatcher::ScopedWatch::operator= (ScopedWatch&& other) noexcept
{
    if (this != &other)
    {
        end();
        watcher = std::move (other.watcher);
        watch = std::exchange (other.watch, nullptr);
    }

    return *this;
}

ParameterWatcher::ScopedWatch::~ScopedWatch() { end(); }

void ParameterWatcher::ScopedWatch::end()
{
    if (auto* liveWatcher = watcher.get(); liveWatcher != nullptr && watch != nullptr)
        liveWatcher->end (*watch);

    watch = nullptr;
}

ParameterWatcher::ParameterWatcher (juce::AudioProcessorValueTreeState& tree)
    : parameters (tree) {}

ParameterWatcher::~ParameterWatcher()
{
    for (auto& watch : watches)
        if (! watch->ended)
            parameters.removeParameterListener (watch->parameterId, watch.get());
}

void ParameterWatcher::watch (const char* parameterId, juce::Component& owner, std::function<void()> onMove)
{
    add (std::make_unique<Watch> (*this, parameterId, &owner, std::move (onMove)));
}

ParameterWatcher::ScopedWatch ParameterWatcher::follow (const juce::String& parameterId, std::function<void()> onMove)
{
    return { *this, add (std::make_unique<Watch> (*this, parameterId, nullptr, std::move (onMove))) };
}

ParameterWatcher::Watch& ParameterWatcher::add (std::unique_ptr<Watch> watch)
{
    watches.push_back (std::move (watch));
    auto& added = *watches.back();
    parameters.addParameterListener (added.parameterId, &added);
    return added;
}

void ParameterWatcher::end (Watch& watch)
{
    // Once removed, the listener is not running on any thread: the tree
    // calls its listeners under the lock that removing takes.
    parameters.removeParameterListener (watch.parameterId, &watch);
    watch.ended = true;

    if (runningCallbacks == 0)
        removeEnded();
}

void ParameterWatcher::runAtOnce (Watch& watch)
{
    ++runningCallbacks;
    watch.onMove();

    if (--runningCallbacks == 0)
        removeEnded();
}

void ParameterWatcher::removeEnded()
{
    watches.erase (std::remove_if (watches.begin(), watches.end(), [] (const auto& watch) { return watch->ended; }),
                   watches.end());
}

bool ParameterWatcher::poll()
{
    auto anyMoved = false;
    ++runningCallbacks;

    // By index: a callback may add watches or end them.
    for (size_t i = 0; i < watches.size(); ++i)
    {
        auto& watch = *watches[i];

        if (! watch.moved.exchange (false, std::memory_order_acq_rel))
            continue;

        anyMoved = true;

        if (watch.canRun())
            watch.onMove();
    }

    if (--runningCallbacks == 0)
        removeEnded();

    return anyMoved;
}
