// make_widget_records RAW_FOLDER TAG
// Writes the widgets' construction files and the layered screens' meshes into the raw folder's stage.
#include "tools/pak_writer.h"
#include "tools/widget_records.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_widget_records RAW_FOLDER TAG\n");
        return 2;
    }
    std::error_code error;
    std::filesystem::create_directories(argv[1], error);
    for (const WidgetRecordFile& file : WidgetRecordFiles(argv[2]))
    {
        const std::string path = std::string(argv[1]) + "/" + file.name;
        if (!WriteFileBytes(path, file.bytes))
        {
            std::fprintf(stderr, "make_widget_records: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
