#pragma once

#include <array>
#include <optional>

class SongModel;

// Values a marker forces on the Input and Arp controls, by Param kind.
using ForcedValues = std::array<std::optional<int>, 10>;

// The Param actions of the marker in force at the playhead step, while the
// arranger is on and the playing scene is the one shown; none otherwise.
ForcedValues forcedValuesAt (const SongModel& song, int playheadStep, bool showsPlayingScene);
