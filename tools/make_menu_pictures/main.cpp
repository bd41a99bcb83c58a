// make_menu_pictures ARCHIVE_STAGE
// Draws the menus' pictures into the main archive's stage.
#include "tools/menu_pictures.h"
#include "tools/pak_writer.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: make_menu_pictures ARCHIVE_STAGE\n");
        return 2;
    }
    for (const MenuPicture& picture : MenuPictures())
    {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / picture.name;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (picture.bytes.empty() || !WriteFileBytes(path.string(), picture.bytes))
        {
            std::fprintf(stderr, "make_menu_pictures: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
