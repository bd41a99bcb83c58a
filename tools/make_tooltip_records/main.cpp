// make_tooltip_records ARCHIVE_STAGE TAG
// Writes the HUD clock's and labels' records, the tooltips' records, their models and pictures into the
// main archive's stage.
#include "tools/pak_writer.h"
#include "tools/tooltip_sample.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_tooltip_records ARCHIVE_STAGE TAG\n");
        return 2;
    }
    for (const SampleFile& file : TooltipSampleFiles(argv[2]))
    {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / file.name;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (file.bytes.empty() || !WriteFileBytes(path.string(), file.bytes))
        {
            std::fprintf(stderr, "make_tooltip_records: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
