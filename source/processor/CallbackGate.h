#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Lets the processor go away on any thread while its timers fire on the
// message thread. A timer stopped from another thread may still be inside
// its callback, so each callback passes through the gate from its first
// read to its last, and close() waits until the one under way (if any) has
// left; none enters after it. Closing waits only for such a callback, never
// for the message thread itself, and no callback inside the gate calls into
// the host, which may be holding a lock of its own while it closes.
// Sequentially consistent: each side's store must be seen before its load.
class CallbackGate final
{
public:
    // Message thread: false once closed, and the callback does nothing.
    bool enter() noexcept
    {
        inside.fetch_add (1);

        if (! closed.load())
            return true;

        leave();
        return false;
    }

    void leave() noexcept { inside.fetch_sub (1, std::memory_order_acq_rel); }

    // Any thread, once.
    void close() noexcept
    {
        closed.store (true);

        while (inside.load() != 0)
            juce::Thread::yield();
    }

private:
    std::atomic<bool> closed { false };
    std::atomic<int> inside { 0 };
};
