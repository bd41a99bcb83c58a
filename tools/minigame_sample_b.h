#pragma once
// The sample game's shoot level (level 5) and jigsaw level (level 6): their records, scene and collision
// models and the pictures they show, as files of the main archive.
#include "tools/tooltip_sample.h"

#include <string>
#include <vector>

// Records and models under "_raw.full.Win32/" (records behind the header with the tag); pictures under
// "textures/".
std::vector<SampleFile> MiniGameSampleFilesB(const std::string& tag);
