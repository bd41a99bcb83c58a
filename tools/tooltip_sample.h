#pragma once
// The sample game's HUD clock and labels and its two tooltips: construction records, models and the
// pictures they show, as files of the main archive.
#include <string>
#include <vector>

struct SampleFile
{
    std::string name; // path inside the main archive
    std::string bytes;
};

// Records under "_raw.full.Win32/" behind the header with the tag; pictures under "textures/".
std::vector<SampleFile> TooltipSampleFiles(const std::string& tag);
