#pragma once
// The sample game's widget construction files and the layered screens' meshes: the hint's and the stars'
// sound records, and the title (0) and ending (1) screens, each a sky, hills and a front emblem drawn at
// growing depths.
#include "tools/file_writers/sample_file.h"

#include <cstdint>
#include <string>
#include <vector>

// A construction file (header and body) or a mesh, named inside the raw folder.
using WidgetRecordFile = SampleFile;

// The sound-table indices the records name.
constexpr uint16_t SAMPLE_HINT_SOUND = 2;
constexpr uint16_t SAMPLE_STAR_SOUND = 1;

// "_menu_hint.raw", "_menu_stars.raw", "_menu_%d.raw" and "_menu_%d.obj.3dx" / ".col.3dx" for both
// screens, the construction files behind the header with the tag.
std::vector<WidgetRecordFile> WidgetRecordFiles(const std::string& tag);
