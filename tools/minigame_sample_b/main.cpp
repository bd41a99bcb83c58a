// minigame_sample_b ARCHIVE_STAGE TAG
// Writes the shoot and jigsaw levels' records, models and pictures into the main archive's stage.
#include "tools/file_writers/sample_files.h"
#include "tools/sample_content/minigame_sample_b.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: minigame_sample_b ARCHIVE_STAGE TAG\n");
        return 2;
    }
    return WriteSampleFiles("minigame_sample_b", argv[1], MiniGameSampleFilesB(argv[2])) ? 0 : 1;
}
