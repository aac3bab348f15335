#pragma once

#include "pass/ScreenshotShot.h"

#include <vector>

// Every screen the screenshot pass shoots, in order.
std::vector<ScreenshotShot> screenshotShots();
