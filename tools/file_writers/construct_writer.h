#pragma once
// Writer of the game's construction files: the construction file that lists the levels and tooltips by
// kind with the two tool flags, and the tutorial table; and the reader of the sample's text rules that
// name them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t CONSTRUCT_TUTORIAL_ENTRIES = 50;

struct ConstructInput
{
    uint32_t build = 1;
    std::vector<uint32_t> levelKinds;
    std::vector<uint32_t> tooltipKinds;
    uint8_t toolFlag1 = 1;
    uint8_t toolFlag2 = 1;
    // The game string of each tutorial page.
    std::array<uint32_t, CONSTRUCT_TUTORIAL_ENTRIES> tutorial = {};
    // Parts of each level's and tooltip's own record, in list order.
    std::vector<uint32_t> levelParts;
    std::vector<uint32_t> tooltipParts;
    // 1 for an element whose record another tool writes: no record of its own is made for it.
    std::vector<uint8_t> levelExternal;
    std::vector<uint8_t> tooltipExternal;
};

// The body after the header: build, level count and kinds, tooltip count and kinds, the two flags.
std::string BuildConstructBody(const ConstructInput& input);
// The 50 entries, 4 bytes each.
std::string BuildTutorialBody(const std::array<uint32_t, CONSTRUCT_TUTORIAL_ENTRIES>& tutorial);

// Rules, one a line ('#' starts a remark): "build N", "level KIND [PARTS | external]", "tooltip KIND
// [PARTS | external]", "tools FLAG1 FLAG2", "tutorial PAGE STRING". Numbers are decimal or 0x hexadecimal.
// False with the line's number in error for a line that does not read.
bool ParseConstructRules(const std::string& text, ConstructInput* input, std::string* error);
