// make_scene_sample STAGE TAG LEVEL:PARTS...
// Writes the sample game's hidden-object scenes into the main archive's stage: the records and models
// under "_raw.full.Win32/" and the pictures under "textures/scenes/". Each LEVEL:PARTS names a scene and
// the part count that the build expects of it (its files are listed by that count).
#include "tools/file_writers/sample_files.h"
#include "tools/picture_kit/picture_sources.h"
#include "tools/sample_content/scene_sample.h"

#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

namespace
{
bool CheckCounts(int argc, char** argv)
{
    if (static_cast<size_t>(argc - 3) != std::size(SCENE_SAMPLE_LEVELS))
    {
        std::fprintf(stderr, "make_scene_sample: %zu scenes, not %d\n", std::size(SCENE_SAMPLE_LEVELS),
                     argc - 3);
        return false;
    }
    for (int i = 3; i < argc; ++i)
    {
        unsigned level = 0, parts = 0;
        const uint32_t expected = SCENE_SAMPLE_LEVELS[i - 3];
        if (std::sscanf(argv[i], "%u:%u", &level, &parts) != 2 || level != expected ||
            parts != ScenePartCount(level))
        {
            std::fprintf(stderr, "make_scene_sample: %s: level %u has %u parts\n", argv[i], expected,
                         ScenePartCount(expected));
            return false;
        }
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        std::fprintf(stderr, "usage: make_scene_sample STAGE TAG LEVEL:PARTS...\n");
        return 2;
    }
    if (!CheckCounts(argc, argv))
        return 1;
    std::vector<SampleFile> files;
    for (uint32_t level : SCENE_SAMPLE_LEVELS)
    {
        std::string error;
        try
        {
            if (!SceneSampleFiles(level, argv[2], &files, &error))
            {
                std::fprintf(stderr, "make_scene_sample: %s\n", error.c_str());
                return 1;
            }
        }
        catch (const PictureSourceError& fault)
        {
            std::fprintf(stderr, "make_scene_sample: level %u: %s\n", level, fault.what());
            return 1;
        }
    }
    return WriteSampleFiles("make_scene_sample", argv[1], files) ? 0 : 1;
}
