/*
 * Reads one quiz answer from a stream and frees the actions it owns. CQuizzAnswer::Read takes the
 * text and the correct flag, then fills both outcomes through ReadOutcome, which creates each
 * action by its kind. The flag has to come first, because it decides whether the right outcome has
 * action records at all.
 */
#include "game/levels/quiz_answer.h"

#include "core/stream.h"
#include "game/levels/scene_record_io.h"

namespace
{
// Indexed by QuizzOutcomeAction, and also the order of the actions in the record, so a changed
// order would misread existing data.
const SceneActionKind kOutcomeKinds[QUIZZ_ACTION_COUNT] = {SCENE_ACTION_TOGGLE_PART, SCENE_ACTION_SHOW,
                                                           SCENE_ACTION_HIDE,        SCENE_ACTION_DEACTIVATE,
                                                           SCENE_ACTION_ACTIVATE,    SCENE_ACTION_SET_PARAM};

ResultCode ReadOutcome(CStream* stream, CWorldPrivate* world, bool withActions, QuizzOutcome* outcome)
{
    uint32_t message = 0;
    if (!ReadU32(stream, &message))
        return RESULT_FAIL;
    // The cast turns a stored 0xFFFFFFFF into -1, the value an unset field starts with.
    outcome->m_nMessage = static_cast<int32_t>(message);
    // Without actions the stream holds no bytes for them, so reading them anyway would shift
    // everything that follows.
    if (withActions)
        for (uint32_t i = 0; i < QUIZZ_ACTION_COUNT; ++i)
            if (Failed(ReadSceneAction(stream, kOutcomeKinds[i], world, &outcome->m_apActions[i])))
                return RESULT_FAIL;
    uint32_t param = 0;
    uint32_t level = 0;
    if (!ReadU32(stream, &param) || !ReadU32(stream, &level) || !ReadU16(stream, &outcome->m_nSound))
        return RESULT_FAIL;
    outcome->m_nNextParam = static_cast<int32_t>(param);
    outcome->m_nNextLevel = static_cast<int32_t>(level);
    return RESULT_OK;
}

void ClearOutcome(QuizzOutcome* outcome)
{
    for (std::unique_ptr<CSceneAction>& action : outcome->m_apActions)
        action.reset();
}
} // namespace

ResultCode CQuizzAnswer::Read(CStream* stream, CWorldPrivate* world)
{
    uint32_t text = 0;
    if (!ReadU32(stream, &text) || !ReadU8(stream, &m_bCorrect))
        return RESULT_FAIL;
    m_nText = static_cast<int32_t>(text);
    // The wrong outcome has its action records in every answer, even a right one.
    if (Failed(ReadOutcome(stream, world, m_bCorrect != 0, &m_right)) ||
        Failed(ReadOutcome(stream, world, true, &m_wrong)))
        return RESULT_FAIL;
    return RESULT_OK;
}

// Frees the actions only. The text and the other values stay, so Exists answers as before.
void CQuizzAnswer::Clear()
{
    ClearOutcome(&m_right);
    ClearOutcome(&m_wrong);
}
