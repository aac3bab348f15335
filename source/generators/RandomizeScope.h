#pragma once

// The sections a "Randomize Scope" choice lets Randomize and Mutate touch.
struct ScopeFlags
{
    bool grid = false;
    bool input = false;
    bool arp = false;
    bool modulation = false;
    bool swing = false;
    bool rootScale = false;
};

namespace RandomizeScope
{
inline constexpr int everything = 0;
inline constexpr int modulationOnly = 9;
inline constexpr int swingOnly = 10;
inline constexpr int rootAndScaleOnly = 11;
inline constexpr int count = 12;

// Scopes outside 0..11 behave as "Everything".
inline constexpr int limit (int scope) noexcept
{
    return scope < 0 || scope >= count ? everything : scope;
}

// Indices 0..5 add sections cumulatively; 6..11 each name one section.
inline constexpr bool isOnlyScope (int scope) noexcept
{
    return limit (scope) >= 6;
}

inline constexpr ScopeFlags flagsFor (int scope) noexcept
{
    switch (limit (scope))
    {
        case 1: case 6: return { true, false, false, false, false, false };
        case 2:         return { true, true, true, false, false, false };
        case 3:         return { true, true, true, true, false, false };
        case 4:         return { true, true, true, true, true, false };
        case 7:         return { false, true, false, false, false, false };
        case 8:         return { false, false, true, false, false, false };
        case 9:         return { false, false, false, true, false, false };
        case 10:        return { false, false, false, false, true, false };
        case 11:        return { false, false, false, false, false, true };
        default:        return { true, true, true, true, true, true };
    }
}
} // namespace RandomizeScope
