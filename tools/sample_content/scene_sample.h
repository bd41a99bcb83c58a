#pragma once
// The sample game's hidden-object scenes (levels 0, 1, 2, 7 and 8): their construction records, their
// scene, collision and silhouette models and the pictures they show, as files of the main archive.
#include "tools/file_writers/sample_file.h"

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t SCENE_SAMPLE_LEVELS[] = {0, 1, 2, 7, 8};

// Records under "_raw.full.Win32/" behind the header with the tag; the room under
// "textures/scenes/room_<level>.jpg" and the picture of part p under "textures/scenes/level_<level>_<p>.png".
// False, with the reason, when a findable object would not show at its centre (a later part drawn over
// it there, or a background part's mask taking its clicks).
bool SceneSampleFiles(uint32_t level, const std::string& tag, std::vector<SampleFile>* files,
                      std::string* error);
// The number of parts of the level's scene, the room included.
uint32_t ScenePartCount(uint32_t level);
