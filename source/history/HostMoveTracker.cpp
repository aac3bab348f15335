#include "history/HostMoveTracker.h"

#include <algorithm>

namespace PwkUndo
{
namespace
{
// Hosts echo the editor's own changes back through their parameter thread;
// a "host move" this soon after an editor move of the same ID is that echo.
constexpr juce::uint32 echoWindowMs = 300;

const char* watchedId (int index)
{
    return index < ParamIds::numGlobal ? ParamIds::globalList[index] : ParamIds::sceneList[index - ParamIds::numGlobal];
}
} // namespace

HostMoveTracker::HostMoveTracker (juce::AudioProcessorValueTreeState& tree, Clock clockToUse)
    : parameters (tree), clock (std::move (clockToUse))
{
    for (auto& t : lastHostMove)
        t.store (0);

    for (auto& t : lastEditorMove)
        t.store (0);

    for (int i = 0; i < numWatched; ++i)
        parameters.addParameterListener (watchedId (i), this);
}

HostMoveTracker::~HostMoveTracker()
{
    for (int i = 0; i < numWatched; ++i)
        parameters.removeParameterListener (watchedId (i), this);
}

int HostMoveTracker::indexOf (const juce::String& parameterID)
{
    for (int i = 0; i < numWatched; ++i)
        if (parameterID == watchedId (i))
            return i;

    return -1;
}

void HostMoveTracker::parameterChanged (const juce::String& parameterID, float)
{
    const auto index = indexOf (parameterID);

    if (index < 0)
        return;

    const auto slot = (size_t) index;
    const auto t = std::max (clock(), (juce::uint32) 1);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        lastEditorMove[slot].store (t, std::memory_order_relaxed);
        return;
    }

    const auto editorMove = lastEditorMove[slot].load (std::memory_order_relaxed);

    if (editorMove != 0 && t - editorMove < echoWindowMs)
        return;

    lastHostMove[slot].store (t, std::memory_order_relaxed);
}

MovedMask HostMoveTracker::movedSince (juce::uint32 time) const
{
    MovedMask moved;

    for (int i = 0; i < numWatched; ++i)
    {
        const auto hostMove = lastHostMove[(size_t) i].load (std::memory_order_relaxed);

        if (hostMove == 0 || hostMove < time)
            continue;

        if (i < ParamIds::numGlobal)
            moved.global |= 1u << i;
        else
            moved.scene |= 1u << (i - ParamIds::numGlobal);
    }

    return moved;
}
} // namespace PwkUndo
