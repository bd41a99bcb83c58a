// make_menu_pictures ARCHIVE_STAGE FACE
// Draws the menus' pictures into the main archive's stage.
#include "tools/file_writers/sample_files.h"
#include "tools/picture_kit/menu_pictures.h"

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
