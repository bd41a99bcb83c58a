#pragma once
// The sample game's pictures of the in-game widgets, drawn here: the flashlight's soft disc, the touch
// mark, the two loading pictures, the dialogs' background, the three intro logos, the splash screens and the
// title screens' layers. Pictures whose shown size is not a power of two are padded to one, the name giving
// the part shown.
#include "tools/file_writers/sample_file.h"
#include "tools/picture_kit/logo_pictures.h"

#include <cstdint>
#include <string>
#include <vector>

// A PNG or JPEG file.
using WidgetPicture = SampleFile;

// The pictures of the main archive, under the names of the built-in settings; the logos and the title
// plate write their names in the face (a TrueType file).
std::vector<WidgetPicture> WidgetArchivePictures(const std::string& face = kMainFontFace);

// Splash screen `number` (1 or 2) of the data folder for a 1024 x 768 screen, stored 1024 x 1024: the
// game's name over a photograph (1), the game kit's logo over cork (2).
WidgetPicture SplashScreenPicture(uint32_t number, const std::string& face = kMainFontFace);
