#include "synth/AuditionSynth.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <iterator>
#include <new>
#include <vector>

// This executable replaces the global allocation functions so a test can count
// every allocation made while it watches. On glibc the C allocator is counted
// too, because JUCE's containers allocate through it; sanitizer builds keep
// their own allocator and count operator new only.
namespace
{
std::atomic<bool> watching { false };
std::atomic<int> allocations { 0 };

void countAllocation() noexcept
{
    if (watching.load (std::memory_order_relaxed))
        allocations.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

void* operator new (std::size_t size)
{
    countAllocation();

    if (auto* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return operator new (size);
}

void operator delete (void* p) noexcept
{
    std::free (p);
}

void operator delete[] (void* p) noexcept
{
    std::free (p);
}

void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}

void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

#if defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  #define PONDWALKER_TEST_SANITIZED 1
 #endif
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define PONDWALKER_TEST_SANITIZED 1
#endif

#if defined(__GLIBC__) && ! defined(PONDWALKER_TEST_SANITIZED)
 #define PONDWALKER_COUNTS_MALLOC 1

extern "C"
{
void* __libc_malloc (std::size_t) noexcept;
void* __libc_calloc (std::size_t, std::size_t) noexcept;
void* __libc_realloc (void*, std::size_t) noexcept;
void __libc_free (void*) noexcept;

void* malloc (std::size_t size) noexcept
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size) noexcept
{
    countAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* p, std::size_t size) noexcept
{
    countAllocation();
    return __libc_realloc (p, size);
}

void free (void* p) noexcept
{
    __libc_free (p);
}
}
#endif

namespace
{
struct Block
{
    int size;
    juce::MidiBuffer midi;
    AuditionSynth::Settings settings;
};

// A varied run: dense chords with voice stealing, every synth controller, more
// events in one block than one Synthesiser pass takes, sysex, blocks far larger
// than prepared, tempo and space changes, and switching off until the reset.
std::vector<Block> makeRun()
{
    const int sizes[] = { 512, 1, 64, 8192, 480, 4096, 300, 8192, 512, 2048, 7, 5000 };
    const juce::uint8 sysex[64] = { 0xf0, 0x7d };

    std::vector<Block> run;

    for (int b = 0; b < 240; ++b)
    {
        Block block;
        block.size = sizes[static_cast<size_t> (b) % std::size (sizes)];
        block.settings.enabled = (b / 40) % 2 == 0;
        block.settings.arpOn = (b / 15) % 2 == 0;
        block.settings.space = static_cast<float> (b % 5) / 4.0f;
        block.settings.bpm = 20.0 + 7.0 * (b % 41);
        block.settings.cutoff = b % 3 == 0 ? 80.0f : 18000.0f;
        block.settings.character = static_cast<float> (b % 2);

        const auto at = [&block] (int position) { return position % block.size; };

        if (b % 4 == 0)
            for (int i = 0; i < 20; ++i)
                block.midi.addEvent (juce::MidiMessage::noteOn (1 + i % 3, 30 + (i * 7 + b) % 90, 0.8f), at (i * 37));

        if (b % 4 == 2)
            for (int note = 0; note < 128; ++note)
                block.midi.addEvent (juce::MidiMessage::noteOff (1 + note % 3, note), at (note * 11));

        for (const auto number : { 70, 71, 74, 75, 20, 64 })
            block.midi.addEvent (juce::MidiMessage::controllerEvent (1, number, (b * 13 + number) % 128), at (b));

        if (b % 9 == 0)
            for (int i = 0; i < 600; ++i)
                block.midi.addEvent (juce::MidiMessage::controllerEvent (2, 74, i % 128), at (i));

        block.midi.addEvent (sysex, sizeof (sysex), at (3));
        block.midi.addEvent (juce::MidiMessage::pitchWheel (1, b * 50 % 16384), at (5));

        if (b % 30 == 29)
            block.midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);

        run.push_back (std::move (block));
    }

    return run;
}
} // namespace

TEST (AuditionSynthRealtime, RenderingNeverAllocates)
{
    AuditionSynth synth;
    synth.prepare (48000.0, 512);

    const auto run = makeRun();
    std::vector<float> left (8192), right (8192);
    float* const channels[] = { left.data(), right.data() };

    allocations = 0;
    watching = true;

    for (size_t b = 0; b < run.size(); ++b)
    {
        juce::AudioBuffer<float> buffer (channels, 2, run[b].size);
        buffer.clear();

        if (b % 50 == 49)
            synth.resetModulation();

        if (b % 70 == 69)
            synth.stopAllVoices();

        synth.render (buffer, run[b].midi, run[b].settings);
    }

    watching = false;
    EXPECT_EQ (allocations.load(), 0);

    // The counter itself must be live, or the check above proves nothing.
    watching = true;
    auto* probe = new std::vector<int> (16);
#ifdef PONDWALKER_COUNTS_MALLOC
    juce::HeapBlock<float> block (64);
#endif
    watching = false;
    delete probe;

#ifdef PONDWALKER_COUNTS_MALLOC
    EXPECT_GE (allocations.load(), 3);
#else
    EXPECT_GE (allocations.load(), 2);
#endif
}
