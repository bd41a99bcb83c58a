#pragma once
// The sample game's HUD clock and labels and its two tooltips: construction records, models and the
// pictures they show, as files of the main archive.
#include "tools/sample_file.h"

#include <string>
#include <vector>

// Records under "_raw.full.Win32/" behind the header with the tag; pictures under "textures/".
std::vector<SampleFile> TooltipSampleFiles(const std::string& tag);
