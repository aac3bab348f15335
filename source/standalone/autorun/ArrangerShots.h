#pragma once

#include "standalone/autorun/ScreenshotShot.h"

#include <vector>

// The Arranger tab's screens of the autorun pass.
void appendArrangerShots (std::vector<ScreenshotShot>& shots);
