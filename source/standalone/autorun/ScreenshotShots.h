#pragma once

#include "standalone/autorun/ScreenshotShot.h"

#include <vector>

// Every screen the autorun pass shoots, in order.
std::vector<ScreenshotShot> screenshotShots();
