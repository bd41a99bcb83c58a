/*
 * Packs the menu dialog's settings and its text indices into one string, 10 bytes plus 4 per
 * index, so three texts give 22 bytes.
 */
#include "tools/file_writers/menu_record_writer.h"

#include "tools/file_writers/little_endian_bytes.h"

std::string BuildMenuDialogRecord(float borderSize, uint16_t clickSound,
                                  const std::vector<uint32_t>& textIndices)
{
    std::string bytes = LittleEndianFloat(borderSize) + LittleEndian16(clickSound) +
                        LittleEndian32(static_cast<uint32_t>(textIndices.size()));
    for (uint32_t index : textIndices)
        bytes += LittleEndian32(index);
    return bytes;
}
