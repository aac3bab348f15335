#pragma once

#include "model/MarkerAction.h"

#include <array>
#include <optional>

class SongModel;

// Values a marker forces, by Param kind; the Input and Arp cards show theirs.
using ForcedValues = std::array<std::optional<int>, (size_t) ParamKind::count>;

// The Param actions of the marker in force at the playhead step, while the
// arranger is on and the playing scene is the one shown; none otherwise.
ForcedValues forcedValuesAt (const SongModel& song, int playheadStep, bool showsPlayingScene);
