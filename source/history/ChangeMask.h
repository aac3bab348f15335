#pragma once

#include "model/SongSnapshot.h"

#include <juce_core/juce_core.h>

#include <array>
#include <tuple>

namespace PwkUndo
{
// Bits of a scene's entry in a ChangeMask, one per per-scene setting.
namespace SceneBit
{
inline constexpr int inputEnabled = 0;
inline constexpr int bass = 1;
inline constexpr int chordType = 2;
inline constexpr int voicing = 3;
inline constexpr int octave = 4;
inline constexpr int arpEnabled = 5;
inline constexpr int mode = 6;
inline constexpr int chordRowType = 7;
inline constexpr int rate = 8; // rate or syncedRate
inline constexpr int octaves = 9;
inline constexpr int gate = 10;
inline constexpr int count = 11;
} // namespace SceneBit

// Which global parameters (bit i = entry i of the global list) and which
// per-scene settings an undo step changed.
struct ChangeMask
{
    static constexpr size_t numScenes = std::tuple_size<decltype (SongSnapshot::scenes)>::value;

    juce::uint32 global = 0;
    std::array<juce::uint16, numScenes> scenes {};

    bool isEmpty() const noexcept
    {
        if (global != 0)
            return false;

        for (auto bits : scenes)
            if (bits != 0)
                return false;

        return true;
    }

    bool operator== (const ChangeMask& other) const noexcept { return global == other.global && scenes == other.scenes; }
    bool operator!= (const ChangeMask& other) const noexcept { return ! (*this == other); }
};
} // namespace PwkUndo
