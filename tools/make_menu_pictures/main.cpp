// make_menu_pictures ARCHIVE_STAGE FACE
// Draws the menus' pictures into the main archive's stage.
#include "tools/menu_pictures.h"
#include "tools/sample_files.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_menu_pictures ARCHIVE_STAGE FACE\n");
        return 2;
    }
    return WriteSampleFiles("make_menu_pictures", argv[1], MenuPictures(argv[2])) ? 0 : 1;
}
