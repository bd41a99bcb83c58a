#pragma once
// The sample game's HUD clock and labels and its two tooltips: construction records, models and the
// pictures they show, as files of the main archive.
#include "tools/file_writers/sample_file.h"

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

// The workshop's collecting panel, tooltip 0. Parts 2 to 4 hold the cup, the gift box and the ring; part
// 5 the wristwatch, which the riddle's right answer puts in; part 6 the watch's faint picture in its
// place, and part 7 the lock over that place until the first three are in.
constexpr uint32_t PANEL_FIRST_ITEM_PART = 2, PANEL_ITEMS = 3, PANEL_WATCH_PART = 5,
                   PANEL_WATCH_PLACE_PART = 6, PANEL_LOCK_PART = 7;
// Parts of the workshop (level 0) that the panel names: the wristwatch, and the lever that the full
// panel lets the player pull.
constexpr uint32_t WORKSHOP_WATCH_PART = 6, WORKSHOP_LEVER_PART = 14;
// The workshop's param that the full panel switches to: the search from its bonus step on, with the
// panel kept full when a timed restart starts it again.
constexpr uint32_t WORKSHOP_PANEL_FULL_PARAM = 3;

// A part of the workshop's panel as a scene-action target.
constexpr uint32_t PanelTarget(uint32_t part)
{
    return 0x8000u | part;
}

// Records under "_raw.full.Win32/" behind the header with the tag; pictures under "textures/".
std::vector<SampleFile> TooltipSampleFiles(const std::string& tag);
