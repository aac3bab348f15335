#pragma once

// The number of scene slots a song holds.
inline constexpr int sceneCount = 16;
