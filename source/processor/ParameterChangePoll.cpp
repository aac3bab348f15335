#include "processor/ParameterChangePoll.h"

#include <cmath>
#include <limits>

namespace
{
// The value the tree's raw value takes for the parameter's current value,
// computed as the tree computes it.
float rawValueOf (const juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}

bool same (float a, float b) noexcept { return std::equal_to<float>() (a, b); }

// What a move on the message thread leaves as the value last seen until its
// raw value follows; equal to no value a parameter holds.
const float unsettled = std::numeric_limits<float>::quiet_NaN();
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
    w.seen.store (unsettled);
    reaction (w.id, rawValueOf (*w.parameter), Move::onMessageThread);
}

bool ParameterChangePoll::poll() noexcept
{
    auto any = false;

    for (size_t i = 0; i < count; ++i)
    {
        auto& w = watched[i];

        if (w.raw == nullptr)
            continue;

        const auto value = w.raw->load (std::memory_order_acquire);
        auto seen = w.seen.load (std::memory_order_relaxed);

        // A move still under way stores the raw value last.
        if (same (value, seen) || ! same (value, rawValueOf (*w.parameter)))
            continue;

        // Compared by representation, so the unsettled mark matches itself.
        if (w.seen.compare_exchange_strong (seen, value))
        {
            reaction (w.id, value, std::isnan (seen) ? Move::settled : Move::elsewhere);
            any = true;
        }
    }

    return any;
}
