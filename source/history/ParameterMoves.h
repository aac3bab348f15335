#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>
#include <atomic>
#include <vector>

// What a parameter tells of its own moves, in place of the tree's
// listeners. Each change of value counts once, on the message thread or on
// any other thread (host automation); on the message thread the followers
// also hear of it there and then, with the parameter already holding the
// new value (the tree's raw value and the host follow after them). On any
// other thread a change only stores its value and a count: host automation
// runs nobody's code, takes no lock of ours and allocates nothing, and
// whoever follows it compares the counts on a schedule of their own.
class ParameterMoves
{
public:
    // Message thread.
    struct Follower
    {
        virtual ~Follower() = default;
        virtual void movedOnMessageThread (ParameterMoves& moved) = 0;
    };

    virtual ~ParameterMoves() = default;

    // The parameter's moves, or nullptr for a parameter that does not count.
    static ParameterMoves* of (juce::AudioProcessorParameter* parameter) noexcept
    {
        return dynamic_cast<ParameterMoves*> (parameter);
    }

    // Any thread.
    juce::uint32 messageThreadMoves() const noexcept { return onMessageThread.load (std::memory_order_acquire); }
    juce::uint32 otherThreadMoves() const noexcept { return elsewhere.load (std::memory_order_acquire); }

    // Any thread: the moves of every counting parameter in the process, so
    // that a block in which nothing moved anywhere costs one load to tell.
    // Counted after the parameter holds its new value.
    static juce::uint32 movesAnywhere() noexcept { return everywhere.load (std::memory_order_acquire); }

    // Message thread; a follower must be removed before it goes away.
    void addFollower (Follower& follower) { followers.push_back (&follower); }
    void removeFollower (Follower& follower)
    {
        followers.erase (std::remove (followers.begin(), followers.end(), &follower), followers.end());
    }

protected:
    explicit ParameterMoves (float startValue)
        : last (startValue) {}

    // From the parameter's valueChanged, on whatever thread moved it.
    void noteMove (float plainValue)
    {
        // As the tree tells a change: a value within rounding of the last
        // one counted is none.
        if (juce::approximatelyEqual (last.load (std::memory_order_relaxed), plainValue))
            return;

        last.store (plainValue, std::memory_order_relaxed);

        everywhere.fetch_add (1, std::memory_order_release);

        if (! juce::MessageManager::existsAndIsCurrentThread())
        {
            elsewhere.fetch_add (1, std::memory_order_release);
            return;
        }

        onMessageThread.fetch_add (1, std::memory_order_release);

        // By index: a follower may add or remove followers.
        for (size_t i = 0; i < followers.size(); ++i)
            followers[i]->movedOnMessageThread (*this);
    }

private:
    std::atomic<float> last;
    std::atomic<juce::uint32> onMessageThread { 0 }, elsewhere { 0 };
    std::vector<Follower*> followers;
    inline static std::atomic<juce::uint32> everywhere { 0 };
};

// A JUCE parameter type that counts its moves.
template <typename Parameter, typename Value>
class CountedParameter : public Parameter, public ParameterMoves
{
public:
    template <typename... Args>
    explicit CountedParameter (Args&&... args)
        : Parameter (std::forward<Args> (args)...), ParameterMoves (plainOf (*this))
    {
    }

protected:
    void valueChanged (Value newValue) override { noteMove ((float) newValue); }

private:
    static float plainOf (const juce::RangedAudioParameter& p) { return p.convertFrom0to1 (p.getValue()); }
};
