// minigame_make_bonus ARCHIVE_STAGE TAG
// Writes the bonus mini-games' records, models and pictures into the main archive's stage.
#include "tools/file_writers/sample_files.h"
#include "tools/sample_content/minigame_bonus.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: minigame_make_bonus ARCHIVE_STAGE TAG\n");
        return 2;
    }
    return WriteSampleFiles("minigame_make_bonus", argv[1], MiniGameBonusFiles(argv[2])) ? 0 : 1;
}
