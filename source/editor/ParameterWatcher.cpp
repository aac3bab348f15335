#include "editor/ParameterWatcher.h"

#include "history/ParameterMoves.h"

#include <algorithm>
#include <utility>

struct ParameterWatcher::Watch final
{
    Watch (juce::AudioProcessorParameter* watchedParameter, juce::Component* ownerComponent, std::function<void()> callback)
        : parameter (watchedParameter), owned (ownerComponent != nullptr), owner (ownerComponent), onMove (std::move (callback)),
          seen (valueNow())
    {
    }

    float valueNow() const { return parameter != nullptr ? parameter->getValue() : 0.0f; }

    // True once for each move since the last call: one told on the message
    // thread, or a value other than the one last seen.
    bool takeMove()
    {
        const auto value = valueNow();
        const auto moved = due || ! std::equal_to<float>() (value, seen);
        seen = value;
        due = false;
        return moved;
    }

    bool canRun() const { return ! ended && (! owned || owner != nullptr); }

    juce::AudioProcessorParameter* const parameter;
    const bool owned;
    juce::Component::SafePointer<juce::Component> owner;
    const std::function<void()> onMove;
    float seen;
    bool due = false; // told of a move on the message thread, for the next poll
    bool ended = false;
};

struct ParameterWatcher::ParameterFollower final : ParameterMoves::Follower
{
    ParameterFollower (ParameterWatcher& watcherToTell, juce::AudioProcessorParameter& watched, ParameterMoves& movesToFollow)
        : watcher (watcherToTell), parameter (watched), moves (movesToFollow)
    {
        moves.addFollower (*this);
    }

    ~ParameterFollower() override { moves.removeFollower (*this); }

    void movedOnMessageThread (ParameterMoves&) override { watcher.movedOnMessageThread (parameter); }

    ParameterWatcher& watcher;
    juce::AudioProcessorParameter& parameter;
    ParameterMoves& moves;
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

ParameterWatcher::~ParameterWatcher() = default;

void ParameterWatcher::watch (const char* parameterId, juce::Component& owner, std::function<void()> onMove)
{
    add (parameterId, &owner, std::move (onMove));
}

ParameterWatcher::ScopedWatch ParameterWatcher::follow (const juce::String& parameterId, std::function<void()> onMove)
{
    return { *this, add (parameterId, nullptr, std::move (onMove)) };
}

ParameterWatcher::Watch& ParameterWatcher::add (const juce::String& parameterId, juce::Component* owner,
                                                std::function<void()> onMove)
{
    auto* parameter = parameters.getParameter (parameterId);
    auto* moves = ParameterMoves::of (parameter);
    const auto followed = std::any_of (followers.begin(), followers.end(),
                                       [parameter] (const auto& f) { return &f->parameter == parameter; });

    if (moves != nullptr && ! followed)
        followers.push_back (std::make_unique<ParameterFollower> (*this, *parameter, *moves));

    watches.push_back (std::make_unique<Watch> (parameter, owner, std::move (onMove)));
    return *watches.back();
}

void ParameterWatcher::end (Watch& watch)
{
    watch.ended = true;

    if (runningCallbacks == 0)
        removeEnded();
}

void ParameterWatcher::movedOnMessageThread (juce::AudioProcessorParameter& parameter)
{
    if (onMessageThreadMove != nullptr)
        onMessageThreadMove();

    ++runningCallbacks;

    // By index: a callback may add watches or end them. A watch with an
    // owner hears of the move on the next message, after the code that
    // moved the parameter has returned.
    for (size_t i = 0; i < watches.size(); ++i)
    {
        auto& watch = *watches[i];

        if (watch.parameter != &parameter || watch.ended)
            continue;

        if (watch.owned)
        {
            watch.due = true;
            triggerAsyncUpdate();
        }
        else
        {
            watch.seen = watch.valueNow();
            watch.onMove();
        }
    }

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

        if (watch.ended || ! watch.takeMove())
            continue;

        anyMoved = true;

        if (watch.canRun())
            watch.onMove();
    }

    if (--runningCallbacks == 0)
        removeEnded();

    return anyMoved;
}
