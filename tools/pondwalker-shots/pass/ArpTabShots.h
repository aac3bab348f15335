#pragma once

#include "pass/ScreenshotShot.h"

#include <vector>

// The Arp tab's states for the screenshot pass: expanded, ties with a wrapped
// tail, draw view on each lane, the Free Rate dialog, the playhead lit.
std::vector<ScreenshotShot> arpTabShots();
