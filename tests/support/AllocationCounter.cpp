/*
 * Replaces the global operator new and delete, and malloc, calloc and realloc where
 * PWK_COUNT_MALLOC is 1, so that calls to them raise a per-thread total that tests read. Each
 * allocating function counts first and then goes to a raw allocator chosen per platform. On glibc
 * that raw layer goes round the counted malloc, so one new counts once and not twice. Frees leave
 * the total alone: it measures calls made, not memory in use.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(_WIN32)
 #include <malloc.h>
#endif

// JUCE's containers (MidiBuffer storage among them) allocate with std::malloc
// and std::realloc rather than operator new, so on glibc the C allocation
// functions are counted as well. Sanitizers interpose these themselves, so
// there only operator new is counted; so it is on Windows, whose C runtime
// cannot be replaced from inside a program.
#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define PWK_TEST_SANITIZED 1
 #endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define PWK_TEST_SANITIZED 1
#endif

#if defined(__GLIBC__) && ! defined(PWK_TEST_SANITIZED)
 // __GLIBC__ comes from the C library's own headers, so the includes above must stay before this
 // test; without them malloc would silently go uncounted.
 #define PWK_COUNT_MALLOC 1
#else
 #define PWK_COUNT_MALLOC 0
#endif

namespace
{
// A constant initial value needs no code at run time, which matters because malloc may touch this
// very early in a thread's life.
thread_local long allocations = 0;
} // namespace

#if PWK_COUNT_MALLOC
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);
void __libc_free (void*);

// Calling std::malloc from here would re-enter this function without end, hence the __libc_ entry
// points. free stays glibc's own and accepts these blocks, as both work on the same heap.
void* malloc (std::size_t size)
{
    ++allocations;
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    ++allocations;
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size)
{
    // Counts a resize in place or a shrink as well, so growing a buffer shows up even if it
    // doesn't move.
    ++allocations;
    return __libc_realloc (p, size);
}
}

namespace
{
void* rawAllocate (std::size_t size)                      { return __libc_malloc (size); }
void* rawAllocateAligned (std::size_t size, std::size_t a) { return __libc_memalign (a, size); }
void rawFree (void* p)                                    { __libc_free (p); }
void rawFreeAligned (void* p)                             { __libc_free (p); }
} // namespace
#elif defined(_WIN32)
namespace
{
// Windows has no aligned_alloc: aligned blocks come from _aligned_malloc and
// must go back through _aligned_free.
void* rawAllocate (std::size_t size)                      { return std::malloc (size); }
void* rawAllocateAligned (std::size_t size, std::size_t a) { return _aligned_malloc (size, a); }
void rawFree (void* p)                                    { std::free (p); }
void rawFreeAligned (void* p)                             { _aligned_free (p); }
} // namespace
#else
namespace
{
void* rawAllocate (std::size_t size)                      { return std::malloc (size); }
// std::aligned_alloc wants a multiple of the alignment, so the size is rounded up: 20 bytes at 16
// become 35 / 16 * 16 = 32.
void* rawAllocateAligned (std::size_t size, std::size_t a) { return std::aligned_alloc (a, (size + a - 1) / a * a); }
void rawFree (void* p)                                    { std::free (p); }
void rawFreeAligned (void* p)                             { std::free (p); }
} // namespace
#endif

namespace
{
void* allocate (std::size_t size)
{
    ++allocations;

    // malloc (0) may return null, which would look like a failure here; asking for one byte avoids
    // that.
    if (auto* p = rawAllocate (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
    ++allocations;

    if (auto* p = rawAllocateAligned (size == 0 ? 1 : size, static_cast<std::size_t> (alignment)))
        return p;

    throw std::bad_alloc();
}

void* allocateNoThrow (std::size_t size) noexcept
{
    // Failure comes back as null; a throw would end the program, since the function is noexcept.
    ++allocations;
    return rawAllocate (size == 0 ? 1 : size);
}
} // namespace

long AllocationCounter::allocationsOnThisThread() noexcept
{
    return allocations;
}

bool AllocationCounter::countsMallocToo() noexcept
{
    return PWK_COUNT_MALLOC != 0;
}

void* operator new (std::size_t size)                                    { return allocate (size); }
void* operator new[] (std::size_t size)                                  { return allocate (size); }
void* operator new (std::size_t size, std::align_val_t a)                { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a)              { return allocateAligned (size, a); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept    { return allocateNoThrow (size); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept  { return allocateNoThrow (size); }

void operator delete (void* p) noexcept                                  { rawFree (p); }
void operator delete[] (void* p) noexcept                                { rawFree (p); }
void operator delete (void* p, std::size_t) noexcept                     { rawFree (p); }
void operator delete[] (void* p, std::size_t) noexcept                   { rawFree (p); }
// Aligned forms must pair with rawFreeAligned, because a block from _aligned_malloc can't go to
// plain free.
void operator delete (void* p, std::align_val_t) noexcept                { rawFreeAligned (p); }
void operator delete[] (void* p, std::align_val_t) noexcept              { rawFreeAligned (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept   { rawFreeAligned (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { rawFreeAligned (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept           { rawFree (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept         { rawFree (p); }
