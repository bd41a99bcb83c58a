// make_tooltip_records ARCHIVE_STAGE TAG
// Writes the HUD clock's and labels' records, the tooltips' records, their models and pictures into the
// main archive's stage.
#include "tools/file_writers/sample_files.h"
#include "tools/picture_kit/picture_sources.h"
#include "tools/sample_content/tooltip_sample.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_tooltip_records ARCHIVE_STAGE TAG\n");
        return 2;
    }
    try
    {
        return WriteSampleFiles("make_tooltip_records", argv[1], TooltipSampleFiles(argv[2])) ? 0 : 1;
    }
    catch (const PictureSourceError& fault)
    {
        std::fprintf(stderr, "make_tooltip_records: %s\n", fault.what());
        return 1;
    }
}
