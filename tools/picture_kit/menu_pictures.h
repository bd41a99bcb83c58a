#pragma once
// The menus' sample pictures, drawn on the grids the menus cut them by: the navigation buttons, the
// slider, the emblems, the profile, language and mini-game button grids, the platform and credits logos
// and the more-games and more-bonus atlases.
#include "tools/file_writers/sample_file.h"

#include <string>
#include <vector>

// A PNG file.
using MenuPicture = SampleFile;

// Titles are written in the TrueType face.
std::vector<MenuPicture> MenuPictures(const std::string& face);
