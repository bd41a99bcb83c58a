// minigame_make_a ARCHIVE_STAGE TAG
// Writes the match-three level's and the sliding puzzle's records, models and pictures into the main
// archive's stage.
#include "tools/file_writers/sample_files.h"
#include "tools/sample_content/minigame_sample_a.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: minigame_make_a ARCHIVE_STAGE TAG\n");
        return 2;
    }
    return WriteSampleFiles("minigame_make_a", argv[1], MiniGameSampleFilesA(argv[2])) ? 0 : 1;
}
