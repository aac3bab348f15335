#pragma once

#include "pass/ScreenshotShot.h"

#include <vector>

// The Arranger tab's screens of the screenshot pass.
void appendArrangerShots (std::vector<ScreenshotShot>& shots);
