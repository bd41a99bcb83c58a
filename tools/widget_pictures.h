#pragma once
// The sample game's pictures of the in-game widgets, drawn here: the flashlight's soft disc, the touch
// mark, the two loading pictures, the dialogs' background, the three intro logos and the splash screens.
// Pictures whose shown size is not a power of two are padded to one, the name giving the part shown.
#include "tools/sample_file.h"

#include <cstdint>
#include <string>
#include <vector>

// A PNG or JPEG file.
using WidgetPicture = SampleFile;

// The pictures of the main archive, under the names of the built-in settings.
std::vector<WidgetPicture> WidgetArchivePictures();

// Splash screen `number` (1 or 2) of the data folder for a 1024 x 768 screen, stored 1024 x 1024.
WidgetPicture SplashScreenPicture(uint32_t number);
