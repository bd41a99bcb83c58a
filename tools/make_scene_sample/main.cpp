// make_scene_sample STAGE TAG
// Writes the sample game's hidden-object scenes into the main archive's stage: the records and models
// under "_raw.full.Win32/" and the pictures under "textures/scenes/".
#include "tools/sample_files.h"
#include "tools/scene_sample.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: make_scene_sample STAGE TAG\n");
        return 2;
    }
    std::vector<SampleFile> files;
    for (uint32_t level = 0; level < SCENE_SAMPLE_LEVELS; ++level)
        for (SampleFile& file : SceneSampleFiles(level, argv[2]))
            files.push_back(std::move(file));
    return WriteSampleFiles("make_scene_sample", argv[1], files) ? 0 : 1;
}
