#include "processor/ParameterChangePoll.h"

namespace
{
// The value the tree's raw value takes for the parameter's current value,
// computed as the tree computes it.
float rawValueOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

bool same (float a, float b) noexcept { return std::equal_to<float>() (a, b); }

} // namespace

ParameterChangePoll::ParameterChangePoll (juce::AudioProcessorValueTreeState& parameters, const char* const* ids,
                                          size_t idCount, Reaction react)
    : reaction (std::move (react)), watched (std::make_unique<Watched[]> (idCount)), count (idCount)
{
    for (size_t i = 0; i < count; ++i)
    {
        auto& w = watched[i];
        w.owner = this;
        w.id = ids[i];
        w.parameter = parameters.getParameter (w.id);
        w.raw = parameters.getRawParameterValue (w.id);

        if (w.parameter == nullptr || w.raw == nullptr)
            continue;

        w.seen.store (w.raw->load());

        w.moves = ParameterMoves::of (w.parameter);

        if (w.moves != nullptr)
            w.moves->addFollower (w);
    }
}

ParameterChangePoll::~ParameterChangePoll()
{
    for (size_t i = 0; i < count; ++i)
        if (auto* moves = watched[i].moves)
            moves->removeFollower (watched[i]);
}

// The parameter holds its new value; the raw value follows once this
// returns, and the next poll that finds it there reports the move settled.
void ParameterChangePoll::handleMessageThreadMove (Watched& w)
{
    const auto value = rawValueOf (*w.parameter);
    w.seen.store (value);
    w.unsettled.store (true);
    reaction (w.id, value, Move::onMessageThread);
}

bool ParameterChangePoll::poll() noexcept
{
    auto any = false;
    scan (any);
    return any;
}

bool ParameterChangePoll::pollAfterMoves (juce::uint32 moves) noexcept
{
    movesScanned.store (moves, std::memory_order_relaxed);
    scanAgain.store (false, std::memory_order_relaxed);
    auto any = false;

    if (scan (any))
        scanAgain.store (true, std::memory_order_relaxed);

    return any;
}

bool ParameterChangePoll::scan (bool& any) noexcept
{
    auto waiting = false;

    for (size_t i = 0; i < count; ++i)
    {
        auto& w = watched[i];

        if (w.raw == nullptr)
            continue;

        const auto value = w.raw->load (std::memory_order_acquire);
        auto seen = w.seen.load (std::memory_order_relaxed);
        const auto unchanged = same (value, seen);

        if (unchanged && ! w.unsettled.load (std::memory_order_relaxed))
            continue;

        // A move still under way stores the raw value last; the tree leaves
        // it alone for a change within rounding.
        if (! juce::approximatelyEqual (value, rawValueOf (*w.parameter)))
        {
            waiting = true;
            continue;
        }

        if (unchanged)
        {
            if (w.unsettled.exchange (false))
                reaction (w.id, value, Move::settled);

            continue;
        }

        // A later move from elsewhere overtakes an unsettled one.
        if (w.seen.compare_exchange_strong (seen, value))
        {
            w.unsettled.store (false);
            reaction (w.id, value, Move::elsewhere);
            any = true;
        }
    }

    return waiting;
}
