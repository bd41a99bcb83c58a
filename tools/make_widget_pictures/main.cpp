// make_widget_pictures ARCHIVE_STAGE DATA_FOLDER [FONT_FACE]
// Draws the widgets' pictures into the main archive's stage and the two splash screens into the data folder;
// the logos' names in the font face (the main font's TrueType file).
#include "tools/file_writers/sample_files.h"
#include "tools/picture_kit/widget_pictures.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4)
    {
        std::fprintf(stderr, "usage: make_widget_pictures ARCHIVE_STAGE DATA_FOLDER [FONT_FACE]\n");
        return 2;
    }
    const char* tool = "make_widget_pictures";
    const std::string face = argc == 4 ? argv[3] : kMainFontFace;
    try
    {
        return WriteSampleFiles(tool, argv[1], WidgetArchivePictures(face)) &&
                       WriteSampleFiles(tool, argv[2],
                                        {SplashScreenPicture(1, face), SplashScreenPicture(2, face)})
                   ? 0
                   : 1;
    }
    catch (const std::exception& error)
    {
        std::fprintf(stderr, "%s: %s\n", tool, error.what());
        return 1;
    }
}
