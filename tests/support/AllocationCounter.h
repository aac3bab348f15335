#pragma once

// Counts heap allocations made by the calling thread; the global operator
// new of this test executable is replaced to feed it.
namespace AllocationCounter
{
long allocationsOnThisThread() noexcept;

// False in sanitizer builds and on Windows, where only operator new is
// counted.
bool countsMallocToo() noexcept;

// Allocations made on this thread while the scope was alive.
class Scope final
{
public:
    Scope() noexcept : start (allocationsOnThisThread()) {}
    long count() const noexcept { return allocationsOnThisThread() - start; }

private:
    long start;
};
} // namespace AllocationCounter
