// make_widget_pictures ARCHIVE_STAGE DATA_FOLDER
// Draws the widgets' pictures into the main archive's stage and the splash screen into the data folder.
#include "tools/sample_files.h"
#include "tools/widget_pictures.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_widget_pictures ARCHIVE_STAGE DATA_FOLDER\n");
        return 2;
    }
    const char* tool = "make_widget_pictures";
    return WriteSampleFiles(tool, argv[1], WidgetArchivePictures()) &&
                   WriteSampleFiles(tool, argv[2], {SplashScreenPicture(1)})
               ? 0
               : 1;
}
