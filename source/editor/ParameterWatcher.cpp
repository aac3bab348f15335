#include "editor/ParameterWatcher.h"

struct ParameterWatcher::Watch final : juce::AudioProcessorValueTreeState::Listener
{
    Watch (ParameterWatcher& watcherToTell, juce::String id, juce::Component& ownerComponent, std::function<void()> callback)
        : watcher (watcherToTell), parameterId (std::move (id)), owner (&ownerComponent), onMove (std::move (callback))
    {
    }

    // Any thread.
    void parameterChanged (const juce::String&, float) override
    {
        moved.store (true, std::memory_order_release);

        if (juce::MessageManager::existsAndIsCurrentThread() && watcher.onMessageThreadMove != nullptr)
            watcher.onMessageThreadMove();
    }

    ParameterWatcher& watcher;
    const juce::String parameterId;
    juce::Component::SafePointer<juce::Component> owner;
    const std::function<void()> onMove;
    std::atomic<bool> moved { false };
};

ParameterWatcher::ParameterWatcher (juce::AudioProcessorValueTreeState& tree)
    : parameters (tree) {}

ParameterWatcher::~ParameterWatcher()
{
    for (auto& watch : watches)
        parameters.removeParameterListener (watch->parameterId, watch.get());
}

void ParameterWatcher::watch (const char* parameterId, juce::Component& owner, std::function<void()> onMove)
{
    watches.push_back (std::make_unique<Watch> (*this, parameterId, owner, std::move (onMove)));
    parameters.addParameterListener (parameterId, watches.back().get());
}

bool ParameterWatcher::poll()
{
    auto anyMoved = false;

    for (auto& watch : watches)
    {
        if (! watch->moved.exchange (false, std::memory_order_acq_rel))
            continue;

        anyMoved = true;

        if (watch->owner != nullptr)
            watch->onMove();
    }

    return anyMoved;
}
