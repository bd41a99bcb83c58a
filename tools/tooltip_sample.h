#pragma once
// The sample game's HUD clock and labels and its two tooltips: construction records, models and the
// pictures they show, as files of the main archive.
#include "tools/sample_file.h"

#include <cstdint>
#include <string>
#include <vector>

// Where a label's picture stands on the 1024 x 768 screen, y downwards: label 0 the speaker on the
// left, 1 the one on the right, 2 the narrator's banner.
struct SampleLabelRect
{
    float left, top, right, bottom;
};
SampleLabelRect SampleLabelPicture(uint32_t label);

// Records under "_raw.full.Win32/" behind the header with the tag; pictures under "textures/".
std::vector<SampleFile> TooltipSampleFiles(const std::string& tag);
