// make_widget_pictures ARCHIVE_STAGE DATA_FOLDER
// Draws the widgets' pictures into the main archive's stage and the splash screen into the data folder.
#include "tools/pak_writer.h"
#include "tools/widget_pictures.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace
{
bool Write(const std::string& folder, const WidgetPicture& picture)
{
    const std::filesystem::path path = std::filesystem::path(folder) / picture.name;
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (picture.bytes.empty() || !WriteFileBytes(path.string(), picture.bytes))
    {
        std::fprintf(stderr, "make_widget_pictures: cannot write %s\n", path.string().c_str());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_widget_pictures ARCHIVE_STAGE DATA_FOLDER\n");
        return 2;
    }
    for (const WidgetPicture& picture : WidgetArchivePictures())
        if (!Write(argv[1], picture))
            return 1;
    return Write(argv[2], SplashScreenPicture(1)) ? 0 : 1;
}
