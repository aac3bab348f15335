#pragma once

#include "generators/EditFeedback.h"

namespace Spice
{
// The Spice knobs turn red above 0.8 (their "dangerMode" property).
bool isDanger (double value) noexcept;

// "Spice: N%", keyed "arpspice.danger" from 81 % on.
EditFeedback feedback (double value);
} // namespace Spice
