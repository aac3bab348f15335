#pragma once

#include <atomic>
#include <thread>

// A sequence lock for a value that one thread rewrites and any thread
// copies, made of atomics so that neither side ever holds a lock: the
// writer never waits, and a reader retries until it has copied a version
// that was not being rewritten.
//
// No fences are needed when the guarded atomics are stored with release and
// loaded with acquire: the odd count is ordered before the element stores
// by their release, and a reader's acquire loads order its final check of
// the count after them.
class SequenceLock final
{
public:
    // Writer (one thread): rewrite runs between an odd and an even count.
    template <typename Rewrite>
    void write (Rewrite&& rewrite) noexcept
    {
        const auto sequence = count.load (std::memory_order_relaxed);
        count.store (sequence + 1, std::memory_order_relaxed);
        rewrite();
        count.store (sequence + 2, std::memory_order_release);
    }

    // Any thread: runs copy until it ran over an unchanged, even count.
    template <typename Copy>
    void read (Copy&& copy) const noexcept
    {
        for (;;)
        {
            const auto before = count.load (std::memory_order_acquire);

            if ((before & 1u) != 0)
            {
                std::this_thread::yield();
                continue;
            }

            copy();

            if (count.load (std::memory_order_relaxed) == before)
                return;
        }
    }

private:
    std::atomic<unsigned int> count { 0 };
};
