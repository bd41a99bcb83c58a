// make_menu_pictures ARCHIVE_STAGE
// Draws the menus' pictures into the main archive's stage.
#include "tools/menu_pictures.h"
#include "tools/sample_files.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_menu_pictures ARCHIVE_STAGE\n");
        return 2;
    }
    return WriteSampleFiles("make_menu_pictures", argv[1], MenuPictures()) ? 0 : 1;
}
