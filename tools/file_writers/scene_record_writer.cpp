/*
 * BuildSceneLevelRecord joins the common level record, one param tail per head and the scene tail
 * into one string. The smaller builders return byte strings that their callers concatenate, so the
 * order of the operands is the record layout. Many lists carry no count of their own: their length
 * is the element's part count, which is passed down to both tail builders and must be the same for
 * both.
 */
#include "tools/file_writers/scene_record_writer.h"

#include "tools/file_writers/little_endian_bytes.h"

namespace
{
std::string U8(uint8_t value)
{
    return std::string(1, static_cast<char>(value));
}

std::string I32(int32_t value)
{
    return LittleEndian32(static_cast<uint32_t>(value));
}

// Pads short per-part lists: an index past the end gives zero for a number and an empty list for a
// list. It returns a copy, so the default value can be handed out too.
template <typename T> T At(const std::vector<T>& items, uint32_t index)
{
    return index < items.size() ? items[index] : T{};
}

// The count is 16 bits but the entries are 32: the list {7} becomes 01 00 07 00 00 00. A list must
// stay below 65536 entries for its count to fit.
std::string IndexList16(const std::vector<uint32_t>& list)
{
    std::string out = LittleEndian16(static_cast<uint16_t>(list.size()));
    for (uint32_t index : list)
        out += LittleEndian32(index);
    return out;
}

std::string BuildStep(const SceneStepInput& step)
{
    std::string out = U8(step.burstIndex) + U8(step.blinkIndex) + BuildLevelMessage(step.startMessage) +
                      BuildLevelMessage(step.endMessage) + U8(step.randomSubset) +
                      LittleEndian32(step.extraSeconds) + U8(step.flashlight) + U8(step.reserved) +
                      U8(step.ghosts) + I32(step.nextParam) + I32(step.nextLevel) +
                      LittleEndian32(step.nextKind) + BuildSceneAction(step.disableTooltip, 1) +
                      BuildSceneAction(step.enableTooltip, 1);
    return out + IndexList16(step.list);
}

std::string BuildOutcome(const SceneOutcomeInput& outcome, bool withActions)
{
    std::string out = I32(outcome.message);
    // The first of the six actions has 32-bit entries and the other five 16-bit ones, hence the
    // widths 4 and 2. Without actions nothing marks the gap, so a reader has to know from
    // elsewhere that they are left out.
    if (withActions)
        for (uint32_t i = 0; i < 6; ++i)
            out += BuildSceneAction(outcome.actions[i], i == 0 ? 4 : 2);
    return out + I32(outcome.nextParam) + I32(outcome.nextLevel) + LittleEndian16(outcome.sound);
}
} // namespace

std::string BuildSceneParamTail(const SceneParamInput& param, uint32_t partCount)
{
    std::string out = LittleEndian32(param.fitTestLimit) + LittleEndian32(param.listLimit) +
                      LittleEndian32(param.firstKind) + BuildSceneAction(param.unlist, 2) +
                      I32(param.exitParam) + I32(param.exitLevel) + LittleEndian32(param.exitState) +
                      BuildLevelMessage(param.doneMessage) + BuildSceneAction(param.pin, 2);
    for (const SceneStepInput& step : param.steps)
        out += BuildStep(step);
    // The two byte lists are written whole, one after the other, while the link and dependent
    // lists go part by part. For 2 parts that is noBurst 0 and 1, blink 0 and 1, then flag and
    // links of part 0, flag and links of part 1.
    for (uint32_t i = 0; i < partCount; ++i)
        out += U8(At(param.noBurst, i));
    for (uint32_t i = 0; i < partCount; ++i)
        out += U8(At(param.blink, i));
    for (uint32_t i = 0; i < partCount; ++i)
        out += U8(At(param.linksUnlisted, i)) + IndexList16(At(param.links, i));
    for (uint32_t i = 0; i < partCount; ++i)
        out += LittleEndian16(At(param.dependentValues, i)) + IndexList16(At(param.dependents, i));
    out += LittleEndian16(param.ghostSound) + U8(param.ghostBlinkIndex) + U8(param.ghostBurstIndex) +
           I32(param.quizzQuestion) + LittleEndian32(param.quizzLayout);
    // An answer with correct at 0 still writes its right outcome's message, next fields and sound;
    // just the actions drop out, and the correct byte written before it tells which form follows.
    for (const SceneAnswerInput& answer : param.answers)
        out += I32(answer.text) + U8(answer.correct) + BuildOutcome(answer.right, answer.correct != 0) +
               BuildOutcome(answer.wrong, true);
    for (uint16_t sound : param.foundSounds)
        out += LittleEndian16(sound);
    for (uint16_t sound : param.listDoneSounds)
        out += LittleEndian16(sound);
    return out;
}

std::string BuildSceneTail(const SceneTailInput& tail, uint32_t partCount)
{
    std::string out;
    // Part i has its width at 2i and its height at 2i + 1, so 3 parts always take 6 floats.
    for (uint32_t i = 0; i < 2 * partCount; ++i)
        out += LittleEndianFloat(At(tail.pictureSizes, i));
    // The mask count is a single byte, so at most 255 masks can be counted.
    out += U8(tail.swayIntro) + U8(tail.swayDone) + U8(static_cast<uint8_t>(tail.masks.size()));
    for (const std::vector<uint32_t>& mask : tail.masks)
    {
        out += LittleEndian32(static_cast<uint32_t>(mask.size()));
        for (uint32_t word : mask)
            out += LittleEndian32(word);
    }
    return out;
}

std::string BuildSceneLevelRecord(const SceneLevelInput& level)
{
    LevelRecordInput record;
    record.element = level.element;
    record.startParam = level.startParam;
    record.arrowLinks = level.arrowLinks;
    record.params = level.heads;
    const uint32_t parts = static_cast<uint32_t>(level.element.parts.size());
    std::string out = BuildLevelRecord(record);
    // The heads set the number of tails. With three heads and one param, the last two tails come
    // from default values, and params beyond the heads are ignored.
    for (size_t i = 0; i < level.heads.size(); ++i)
        out += BuildSceneParamTail(i < level.params.size() ? level.params[i] : SceneParamInput{}, parts);
    return out + BuildSceneTail(level.tail, parts);
}
