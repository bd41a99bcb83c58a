/*
 * Packs a shooting level's targets, score position and params into the bytes after its common
 * record. BuildShootTail writes the parts shared by the level, then ParamBytes adds one block per
 * param, with KindBytes filling in the kinds inside it. Param blocks vary in length and carry
 * neither a size nor a count, so they can only be read in sequence.
 */
#include "tools/file_writers/minigame_shoot_writer.h"

#include "tools/file_writers/little_endian_bytes.h"
#include "tools/file_writers/minigame_names.h"

namespace
{
std::string KindBytes(const ShootKindInput& kind)
{
    // Each kind takes 30 bytes without padding, so single bytes leave the wider fields after them
    // unaligned.
    std::string bytes = LittleEndian32(static_cast<uint32_t>(kind.escapeScore)) +
                        LittleEndian32(static_cast<uint32_t>(kind.hitScore));
    bytes += static_cast<char>(kind.hitEffect);
    bytes += LittleEndian16(kind.hitSound) + LittleEndianFloat(kind.appearTime) +
             LittleEndianFloat(kind.vanishTime) + LittleEndian32(static_cast<uint32_t>(kind.tutorialText));
    bytes += static_cast<char>(kind.tutorialRepeat);
    bytes += LittleEndian32(kind.tutorialValue);
    bytes += static_cast<char>(kind.tutorialShown);
    bytes += static_cast<char>(kind.tutorialTarget);
    return bytes;
}

std::string ParamBytes(const ShootParamInput& param)
{
    std::string bytes;
    // The order within the braces is the order in the file; the same holds for the lists below.
    for (uint8_t value : {param.grid, param.columns, param.rows})
        bytes += static_cast<char>(value);
    bytes += LittleEndianFloat(param.gridOffset) + MiniGameNameBytes(param.targetImage);
    for (uint8_t value : {param.spawnMin, param.spawnMax, param.batch, param.shownMin, param.shownMax})
        bytes += static_cast<char>(value);
    // The two links stand between constant zero words, which keep the later fields at their
    // offsets.
    bytes += LittleEndian32(0) + LittleEndian32(static_cast<uint32_t>(param.nextParam)) +
             LittleEndian32(static_cast<uint32_t>(param.nextLevel)) + LittleEndian32(0);
    for (int32_t value : {param.goal, param.solutionGain, param.failScore})
        bytes += LittleEndian32(static_cast<uint32_t>(value));
    bytes += LittleEndianFloat(param.solutionFlightTime);
    for (uint16_t sound : {param.buttonSound, param.missSound, param.goalSound})
        bytes += LittleEndian16(sound);
    // The count is one byte, so a param can describe at most 255 kinds.
    bytes += static_cast<char>(param.kinds.size());
    for (const ShootKindInput& kind : param.kinds)
        bytes += KindBytes(kind);
    // No count goes before the target kinds, so the reader has to know their number already.
    for (uint8_t kind : param.targetKinds)
        bytes += static_cast<char>(kind);
    // The failure message takes 10 bytes: text, repeat, value and shown flag. The hint reward
    // closes the block.
    bytes += LittleEndian32(static_cast<uint32_t>(param.failText));
    bytes += static_cast<char>(param.failRepeat);
    bytes += LittleEndian32(param.failValue);
    bytes += static_cast<char>(param.failShown);
    return bytes + LittleEndian16(param.hintReward);
}
} // namespace

std::string BuildShootTail(const ShootTailInput& tail)
{
    std::string bytes = LittleEndian32(static_cast<uint32_t>(tail.targets.size()));
    for (const ShootTargetInput& target : tail.targets)
    {
        bytes += LittleEndian32(target.subset);
        bytes += static_cast<char>(target.enabled);
        // Fills each entry up to 8 bytes, so two targets take 16 bytes after the count.
        bytes += std::string(3, '\0');
    }
    // A second pass, because the home positions follow as a block after all the entries instead of
    // alternating with them.
    for (const ShootTargetInput& target : tail.targets)
        for (float value : target.home)
            bytes += LittleEndianFloat(value);
    bytes += LittleEndianFloat(tail.scoreX) + LittleEndianFloat(tail.scoreY);
    for (const ShootParamInput& param : tail.params)
        bytes += ParamBytes(param);
    return bytes;
}
