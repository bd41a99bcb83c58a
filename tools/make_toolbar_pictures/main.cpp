// make_toolbar_pictures ARCHIVE_STAGE
// Draws the toolbar's and the menu bar's pictures into the main archive's stage.
#include "tools/file_writers/sample_files.h"
#include "tools/picture_kit/toolbar_pictures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_toolbar_pictures ARCHIVE_STAGE\n");
        return 2;
    }
    return WriteSampleFiles("make_toolbar_pictures", argv[1], ToolbarPictures()) ? 0 : 1;
}
