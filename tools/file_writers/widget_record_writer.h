#pragma once
// Writers of the widgets' construction-file bodies (what follows the construction file's header): the
// one-sound files of the hint and the stars, and the layered screens' records.
#include "tools/file_writers/element_record_writer.h"

#include <cstdint>
#include <string>
#include <vector>

struct LayeredLayerInput
{
    uint32_t part = 0;
    uint8_t skipA = 0;
    uint8_t skipB = 0;
    float depth = 0;
    float parallaxX = 0;
    float parallaxY = 0;
};

struct LayeredMenuInput
{
    ElementRecordInput element;
    std::vector<LayeredLayerInput> layers;
    // The subset of each plain part.
    std::vector<uint32_t> parts;
    float originX = 0;
    float originY = 0;
    uint32_t spare = 0;
};

// A 32-bit field of the sound index (0xFFFF: none).
std::string BuildMenuSoundRecord(uint16_t soundIndex);
// The element's record, u32 layer count and 20-byte layers, u32 part count and 68-byte part records
// (the subset as the first word, the rest zero), the origin and the spare word.
std::string BuildLayeredMenuRecord(const LayeredMenuInput& record);
