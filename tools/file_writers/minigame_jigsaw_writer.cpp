/*
 * Packs a jigsaw level's settings into the bytes that follow its common record. The params are
 * written back to back without a count, and their size varies with the grid, so a reader needs the
 * number of params beforehand and must walk them in order.
 */
#include "tools/file_writers/minigame_jigsaw_writer.h"

#include "tools/file_writers/little_endian_bytes.h"
#include "tools/file_writers/minigame_names.h"

namespace
{
std::string MaskBytes(const std::vector<uint8_t>& mask, uint8_t count)
{
    // The grid size, not the mask given, decides the length: a count of 3 with the mask {1} gives
    // 01 00 00, and extra entries are ignored.
    std::string bytes(count, '\0');
    for (size_t i = 0; i < mask.size() && i < count; ++i)
        bytes[i] = static_cast<char>(mask[i]);
    return bytes;
}
} // namespace

std::string BuildJigsawTail(const JigsawTailInput& tail)
{
    std::string bytes = LittleEndian32(tail.backgroundSubset) + LittleEndian32(tail.pictureSubset);
    for (const JigsawParamInput& param : tail.params)
    {
        bytes += static_cast<char>(param.columns);
        bytes += static_cast<char>(param.rows);
        bytes += MaskBytes(param.columnMask, param.columns) + MaskBytes(param.rowMask, param.rows);
        bytes +=
            LittleEndian16(param.hole) + LittleEndian16(param.flags) + LittleEndian32(param.selectionColor);
        bytes += static_cast<char>(param.shuffleCount);
        bytes += MiniGameNameBytes(param.frontImage) + MiniGameNameBytes(param.backImage);
        bytes += static_cast<char>(param.showPicture);
        // A zero word always follows the two links; -1 is stored as FF FF FF FF.
        bytes += LittleEndian32(static_cast<uint32_t>(param.nextParam)) +
                 LittleEndian32(static_cast<uint32_t>(param.nextLevel)) + LittleEndian32(0);
        bytes += LittleEndian16(param.moveSound) + LittleEndian16(param.solvedSound) +
                 LittleEndian16(param.hintReward);
    }
    return bytes;
}
