/*
 * Builds the bodies of menu-sound and layered-menu records from little-endian fields. The layered
 * record puts two counted lists, layers and parts, between the element record and the origin.
 */
#include "tools/file_writers/widget_record_writer.h"

#include "tools/file_writers/little_endian_bytes.h"

namespace
{
constexpr size_t kPartRecordSize = 68;
} // namespace

std::string BuildMenuSoundRecord(uint16_t soundIndex)
{
    // Widened without sign, so 0xFFFF is written as FF FF 00 00.
    return LittleEndian32(soundIndex);
}

std::string BuildLayeredMenuRecord(const LayeredMenuInput& record)
{
    std::string bytes = BuildElementRecord(record.element);
    bytes += LittleEndian32(static_cast<uint32_t>(record.layers.size()));
    for (const LayeredLayerInput& layer : record.layers)
    {
        bytes += LittleEndian32(layer.part);
        bytes += static_cast<char>(layer.skipA);
        bytes += static_cast<char>(layer.skipB);
        // Pads the two flag bytes to a full word, giving 4 + 4 + 12 = 20 bytes a layer.
        bytes += std::string(2, '\0');
        bytes += LittleEndianFloat(layer.depth) + LittleEndianFloat(layer.parallaxX) +
                 LittleEndianFloat(layer.parallaxY);
    }
    bytes += LittleEndian32(static_cast<uint32_t>(record.parts.size()));
    for (uint32_t part : record.parts)
        bytes += LittleEndian32(part) + std::string(kPartRecordSize - 4, '\0');
    bytes += LittleEndianFloat(record.originX) + LittleEndianFloat(record.originY);
    bytes += LittleEndian32(record.spare);
    return bytes;
}
