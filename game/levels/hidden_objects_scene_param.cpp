/*
 * Reads the scene's records from a stream in a fixed field order and rejects them on a short read,
 * an unknown state or a part index out of range. SceneParamTail::Read takes one param: its header,
 * then each step, the per-part lists, and last the ghost, quiz and sound data. SceneTail::Read
 * takes what belongs to the whole scene. A failed read leaves the fields read so far in place, so
 * the result counts only after RESULT_OK.
 */
#include "game/levels/hidden_objects_scene_param.h"

#include "game/levels/scene_record_io.h"

namespace
{
// Mask words read at most: a 4096 x 4096 texture.
constexpr uint32_t kMaxMaskWords = 4096u * 4096u / 32u;

// Checking every index here lets later code use the lists on arrays of partCount elements. With 10
// parts, index 9 passes and 10 fails the whole read.
bool ReadIndices(CStream* stream, uint32_t count, uint32_t partCount, std::vector<uint32_t>* out)
{
    if (!ReadU32List(stream, count, out))
        return false;
    for (uint32_t index : *out)
        if (index >= partCount)
            return false;
    return true;
}

// The reads are chained in record order and stop at the first failure, so moving one would shift
// every field after it. The step's next kind is checked at once, before it can become a state.
ResultCode ReadStep(CStream* stream, uint32_t partCount, CWorldPrivate* world, CLevelStep* step)
{
    uint32_t param = 0;
    uint32_t level = 0;
    uint16_t count = 0;
    if (!ReadU8(stream, &step->m_nBurstIndex) || !ReadU8(stream, &step->m_nBlinkIndex) ||
        !ReadLevelMessage(stream, &step->m_startMessage) || !ReadLevelMessage(stream, &step->m_endMessage) ||
        !ReadU8(stream, &step->m_bRandomSubset) || !ReadU32(stream, &step->m_nExtraSeconds) ||
        !ReadU8(stream, &step->m_bFlashlight) || !ReadU8(stream, &step->m_nReserved) ||
        !ReadU8(stream, &step->m_bGhosts) || !ReadU32(stream, &param) || !ReadU32(stream, &level) ||
        !ReadU32(stream, &step->m_nNextKind) || !IsSceneStepKind(step->m_nNextKind))
        return RESULT_FAIL;
    // Read unsigned and stored signed, so 0xFFFFFFFF becomes -1.
    step->m_nNextParam = static_cast<int32_t>(param);
    step->m_nNextLevel = static_cast<int32_t>(level);
    if (Failed(ReadSceneAction(stream, SCENE_ACTION_DISABLE_TOOLTIP, world, &step->m_pDisableTooltip)) ||
        Failed(ReadSceneAction(stream, SCENE_ACTION_ENABLE_TOOLTIP, world, &step->m_pEnableTooltip)) ||
        !ReadU16(stream, &count) || !ReadIndices(stream, count, partCount, &step->m_aList))
        return RESULT_FAIL;
    return RESULT_OK;
}

// The two lists are not interleaved: the links of all parts come first, then the dependents of all
// parts, with one entry per part even if it is empty.
bool ReadPartLists(CStream* stream, uint32_t partCount, std::vector<SceneLinks>* links,
                   std::vector<SceneDependents>* dependents)
{
    links->assign(partCount, SceneLinks{});
    for (SceneLinks& link : *links)
    {
        uint16_t n = 0;
        if (!ReadU8(stream, &link.m_bUnlisted) || !ReadU16(stream, &n) ||
            !ReadIndices(stream, n, partCount, &link.m_aParts))
            return false;
    }
    dependents->assign(partCount, SceneDependents{});
    for (SceneDependents& dependent : *dependents)
    {
        uint16_t n = 0;
        if (!ReadU16(stream, &dependent.m_nValue) || !ReadU16(stream, &n) ||
            !ReadIndices(stream, n, partCount, &dependent.m_aParts))
            return false;
    }
    return true;
}
} // namespace

bool IsSceneStepKind(uint32_t kind)
{
    return kind < SEARCHED_KIND_COUNT || kind == LEVEL_STATE_DONE || kind == LEVEL_STATE_QUIZZ;
}

ResultCode SceneParamTail::Read(CStream* stream, uint32_t partCount, CWorldPrivate* world)
{
    uint32_t param = 0;
    uint32_t level = 0;
    if (!ReadU32(stream, &m_nFitTestLimit) || !ReadU32(stream, &m_nListLimit) ||
        !ReadU32(stream, &m_nFirstKind) || !IsSceneStepKind(m_nFirstKind) ||
        Failed(ReadSceneAction(stream, SCENE_ACTION_UNLIST, world, &m_pUnlist)) || !ReadU32(stream, &param) ||
        !ReadU32(stream, &level) || !ReadU32(stream, &m_nExitState) ||
        !(IsSceneStepKind(m_nExitState) || m_nExitState == LEVEL_STATE_NOT_STARTED) ||
        !ReadLevelMessage(stream, &m_doneMessage) ||
        Failed(ReadSceneAction(stream, SCENE_ACTION_PIN_TO_SCREEN, world, &m_pPin)))
        return RESULT_FAIL;
    m_nExitParam = static_cast<int32_t>(param);
    m_nExitLevel = static_cast<int32_t>(level);
    for (CLevelStep& step : m_aSteps)
        if (Failed(ReadStep(stream, partCount, world, &step)))
            return RESULT_FAIL;

    // Sized before the reads below, which write partCount bytes straight into the first two
    // arrays. The blink effects and their over marks are not in this record and start empty.
    m_abNoBurst.assign(partCount, 0);
    m_abBlink.assign(partCount, 0);
    m_abBlinkOver.assign(partCount, 0);
    m_apBlinks.assign(partCount, nullptr);
    if (!ReadStreamBytes(stream, m_abNoBurst.data(), partCount) ||
        !ReadStreamBytes(stream, m_abBlink.data(), partCount) ||
        !ReadPartLists(stream, partCount, &m_aLinks, &m_aDependents))
        return RESULT_FAIL;
    // A new game waits for every part that names a part among its dependents; a saved game brings
    // its own counts.
    m_anWaiting.assign(partCount, 0);
    // A part named by three others starts at 3. A part named twice in one list counts twice, and
    // OnPartFound walks the same list, so the count still reaches 0.
    for (const SceneDependents& dependent : m_aDependents)
        for (uint32_t part : dependent.m_aParts)
            ++m_anWaiting[part];

    uint32_t question = 0;
    if (!ReadU16(stream, &m_nGhostSound) || !ReadU8(stream, &m_nGhostBlinkIndex) ||
        !ReadU8(stream, &m_nGhostBurstIndex) || !ReadU32(stream, &question) ||
        !ReadU32(stream, &m_nQuizzLayout))
        return RESULT_FAIL;
    m_nQuizzQuestion = static_cast<int32_t>(question);
    for (CQuizzAnswer& answer : m_aAnswers)
        if (Failed(answer.Read(stream, world)))
            return RESULT_FAIL;
    if (!stream->Read(m_anFoundSounds, 2, SEARCHED_KIND_COUNT) ||
        !stream->Read(m_anListDoneSounds, 2, SEARCHED_KIND_COUNT))
        return RESULT_FAIL;
    return RESULT_OK;
}

// Frees the actions and empties the lists but leaves plain numbers as they were. The blink effects
// are only forgotten, not removed, since m_apBlinks holds bare pointers.
void SceneParamTail::Clear()
{
    m_pUnlist.reset();
    m_pPin.reset();
    for (CLevelStep& step : m_aSteps)
    {
        step.m_pDisableTooltip.reset();
        step.m_pEnableTooltip.reset();
        step.m_aList.clear();
    }
    for (CQuizzAnswer& answer : m_aAnswers)
        answer.Clear();
    m_abNoBurst.clear();
    m_abBlinkOver.clear();
    m_abBlink.clear();
    m_apBlinks.clear();
    m_aLinks.clear();
    m_aDependents.clear();
    m_anWaiting.clear();
}

ResultCode SceneTail::Read(CStream* stream, uint32_t partCount)
{
    m_afPictureSizes.clear();
    // Two values per part, so those of part 3 are at 6 and 7.
    for (uint32_t i = 0; i < 2 * partCount; ++i)
    {
        float value = 0.0f;
        if (!ReadF32(stream, &value))
            return RESULT_FAIL;
        m_afPictureSizes.push_back(value);
    }
    uint8_t count = 0;
    if (!ReadU8(stream, &m_bSwayIntro) || !ReadU8(stream, &m_bSwayDone) || !ReadU8(stream, &count))
        return RESULT_FAIL;
    m_aMasks.assign(count, {});
    for (std::vector<uint32_t>& mask : m_aMasks)
    {
        uint32_t words = 0;
        // The limit of 524288 words is tested before the list is read, so a damaged count fails
        // first. A count of 0 is accepted and gives a mask that blocks nothing.
        if (!ReadU32(stream, &words) || words > kMaxMaskWords || !ReadU32List(stream, words, &mask))
            return RESULT_FAIL;
    }
    return RESULT_OK;
}
