#pragma once

// A custom scale is a bit mask of the twelve pitch classes above the root.
// 0 means "not defined yet"; any other mask always holds the root.
namespace CustomScale
{
inline constexpr int normalise (int mask) noexcept
{
    return mask == 0 ? 0 : ((mask & 0xFFE) | 1);
}
} // namespace CustomScale
