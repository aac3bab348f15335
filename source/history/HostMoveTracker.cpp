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

HostMoveTracker::HostMoveTracker (juce::AudioProcessorValueTreeState& parameters, Clock clockToUse)
    : clock (std::move (clockToUse))
{
    for (int i = 0; i < numWatched; ++i)
    {
        auto& w = watched[(size_t) i];
        w.owner = this;
        w.moves = ParameterMoves::of (parameters.getParameter (watchedId (i)));

        if (w.moves != nullptr)
        {
            w.hostMovesSeen = w.moves->otherThreadMoves();
            w.moves->addFollower (w);
        }
    }
}

HostMoveTracker::~HostMoveTracker()
{
    for (auto& w : watched)
        if (w.moves != nullptr)
            w.moves->removeFollower (w);
}

juce::uint32 HostMoveTracker::now() const
{
    return std::max (clock(), (juce::uint32) 1);
}

// A host move not yet taken in came before this editor move, so it is no
// echo of it.
void HostMoveTracker::Watched::movedOnMessageThread (ParameterMoves&)
{
    const auto t = owner->now();
    takeInHostMoves (t);
    lastEditorMove = t;
}

void HostMoveTracker::Watched::takeInHostMoves (juce::uint32 t)
{
    if (moves == nullptr)
        return;

    const auto count = moves->otherThreadMoves();

    if (count == hostMovesSeen)
        return;

    hostMovesSeen = count;

    if (lastEditorMove == 0 || t - lastEditorMove >= echoWindowMs)
        lastHostMove = t;
}

void HostMoveTracker::takeInMoves()
{
    const auto t = now();

    for (auto& w : watched)
        w.takeInHostMoves (t);
}

MovedMask HostMoveTracker::movedSince (juce::uint32 time)
{
    takeInMoves();
    MovedMask moved;

    for (int i = 0; i < numWatched; ++i)
    {
        const auto hostMove = watched[(size_t) i].lastHostMove;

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
