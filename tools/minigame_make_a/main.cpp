// minigame_make_a ARCHIVE_STAGE TAG
// Writes the match-three level's and the sliding puzzle's records, models and pictures into the main
// archive's stage.
#include "tools/minigame_sample_a.h"
#include "tools/pak_writer.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: minigame_make_a ARCHIVE_STAGE TAG\n");
        return 2;
    }
    for (const SampleFile& file : MiniGameSampleFilesA(argv[2]))
    {
        const std::filesystem::path path = std::filesystem::path(argv[1]) / file.name;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (file.bytes.empty() || !WriteFileBytes(path.string(), file.bytes))
        {
            std::fprintf(stderr, "minigame_make_a: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
