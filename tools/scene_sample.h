#pragma once
// The sample game's hidden-object scenes (levels 0, 1 and 2): their construction records, their scene,
// collision and silhouette models and the pictures they show, as files of the main archive.
#include "tools/sample_file.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t SCENE_SAMPLE_LEVELS = 3;

// Records under "_raw.full.Win32/" behind the header with the tag; pictures under "textures/scenes/".
std::vector<SampleFile> SceneSampleFiles(uint32_t level, const std::string& tag);
