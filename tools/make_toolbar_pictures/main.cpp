// make_toolbar_pictures ARCHIVE_STAGE
// Draws the toolbar's and the menu bar's pictures into the main archive's stage.
#include "tools/pak_writer.h"
#include "tools/toolbar_pictures.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_toolbar_pictures ARCHIVE_STAGE\n");
        return 2;
    }
    for (const ToolbarPicture& picture : ToolbarPictures())
    {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / picture.name;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (picture.bytes.empty() || !WriteFileBytes(path.string(), picture.bytes))
        {
            std::fprintf(stderr, "make_toolbar_pictures: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
