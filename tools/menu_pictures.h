#pragma once
// The menus' sample pictures, drawn on the grids the menus cut them by: the navigation buttons, the
// slider, the emblems, the profile, language and mini-game button grids, the platform and credits logos
// and the more-games and more-bonus atlases.
#include <string>
#include <vector>

struct MenuPicture
{
    std::string name;  // path inside the main archive
    std::string bytes; // PNG file
};

std::vector<MenuPicture> MenuPictures();
