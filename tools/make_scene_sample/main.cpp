// make_scene_sample STAGE TAG
// Writes the sample game's hidden-object scenes into the main archive's stage: the records and models
// under "_raw.full.Win32/" and the pictures under "textures/scenes/".
#include "tools/pak_writer.h"
#include "tools/scene_sample.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_scene_sample STAGE TAG\n");
        return 2;
    }
    const std::string stage = argv[1];
    std::vector<SceneSampleFile> files;
    for (uint32_t level = 0; level < SCENE_SAMPLE_LEVELS; ++level)
        for (SceneSampleFile& file : SceneSampleFiles(level, argv[2]))
            files.push_back(std::move(file));
    for (const SceneSampleFile& file : files)
    {
        const std::filesystem::path path = std::filesystem::path(stage) / file.name;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (!WriteFileBytes(path.string(), file.bytes))
        {
            std::fprintf(stderr, "make_scene_sample: cannot write %s\n", path.string().c_str());
            return 1;
        }
    }
    return 0;
}
