// What the scene keeps in the profile beside the level's state: the trigger being played out, and per
// param its done message, the steps' messages, the stopped sparkles and the waiting counts.
#include "game/levels/hidden_objects_scene.h"

#include "game/levels/scene_record_io.h"
#include "game/saves/profile_blocks.h"
#include "game/widgets/particules.h"
#include "game/world/hidden_objects_world.h"

namespace
{
bool WriteMessage(CStream* stream, const LevelMessage& message)
{
    return WriteLevelMessage(stream, message);
}
} // namespace

// Writes the base state, the trigger fields, the param count and then one block per param.
// LoadState reads the same fields in the same order without any tags, so a change on one side
// needs the same change on the other.
ResultCode CHiddenObjectsScene::SaveState(CStream* stream)
{
    if (Failed(CLevel::SaveState(stream)))
        return RESULT_FAIL;
    if (!WriteI32(stream, m_nTriggerPart) || !WriteU8(stream, m_bBusy) ||
        !WriteU8(stream, m_bTriggerWasShown) || !WriteU32(stream, m_params.Count()))
        return RESULT_FAIL;
    for (uint32_t i = 0; i < m_params.Count(); ++i)
    {
        const SceneParamTail& tail = m_params.Get(i)->m_tail;
        if (!WriteMessage(stream, tail.m_doneMessage) || !WriteU8(stream, tail.m_nTriggerBurstIndex))
            return RESULT_FAIL;
        // Objective, start and end message, in this order, become entries 0, 1 and 2 of a step
        // when the record is read.
        for (const CLevelStep& step : tail.m_aSteps)
            if (!WriteMessage(stream, step.m_objective) || !WriteMessage(stream, step.m_startMessage) ||
                !WriteMessage(stream, step.m_endMessage))
                return RESULT_FAIL;
        // Exactly m_nPartCount bytes are written, as the reader gets no length. With five parts
        // and three entries, two zeros follow the three values.
        for (uint32_t part = 0; part < m_nPartCount; ++part)
            if (!WriteU8(stream, part < tail.m_abBlinkOver.size() ? tail.m_abBlinkOver[part] : 0))
                return RESULT_FAIL;
        for (uint32_t part = 0; part < m_nPartCount; ++part)
            if (!WriteU16(stream, part < tail.m_anWaiting.size() ? tail.m_anWaiting[part] : 0))
                return RESULT_FAIL;
    }
    return RESULT_OK;
}

// The quiz is closed and its choice forgotten even when loading fails; LoadSnapshot opens it again
// when the state calls for it.
ResultCode CHiddenObjectsScene::LoadState(CStream* stream, uint32_t version)
{
    m_nChosenAnswer = QUIZZ_NO_ANSWER;
    m_bQuizzOpen = 0;
    if (Failed(CLevel::LoadState(stream, version)))
        return RESULT_FAIL;
    int32_t trigger = -1;
    uint8_t busy = 0;
    uint8_t wasShown = 0;
    uint32_t count = 0;
    // The param count must match the scene's, and the trigger is either -1 or a valid part index.
    // The negative test comes first because the cast would turn a negative value into a large one.
    if (!ReadI32(stream, &trigger) || !ReadU8(stream, &busy) || !ReadU8(stream, &wasShown) ||
        !ReadU32(stream, &count) || count != m_params.Count() ||
        (trigger != -1 && (trigger < 0 || static_cast<uint32_t>(trigger) >= m_nPartCount)))
        return RESULT_FAIL;
    // Read everything first: a refused record changes nothing of the params.
    struct Stored
    {
        LevelMessage done;
        uint8_t burst = 0;
        LevelMessage steps[SEARCHED_KIND_COUNT][3];
        std::vector<uint8_t> blinkOver;
        std::vector<uint16_t> waiting;
    };
    std::vector<Stored> stored(count);
    for (Stored& s : stored)
    {
        if (!ReadLevelMessage(stream, &s.done) || !ReadU8(stream, &s.burst))
            return RESULT_FAIL;
        for (auto& messages : s.steps)
            for (LevelMessage& message : messages)
                if (!ReadLevelMessage(stream, &message))
                    return RESULT_FAIL;
        s.blinkOver.assign(m_nPartCount, 0);
        s.waiting.assign(m_nPartCount, 0);
        // With no parts the second read is skipped, as an empty vector may have no data pointer.
        if (!ReadStreamBytes(stream, s.blinkOver.data(), m_nPartCount) ||
            (m_nPartCount != 0 && !stream->Read(s.waiting.data(), 2, m_nPartCount)))
            return RESULT_FAIL;
    }
    // Nothing can fail from here on, so the scene's own fields and the params change together.
    // CLevel::LoadState has already run by then.
    m_nTriggerPart = trigger;
    m_bBusy = busy;
    m_bTriggerWasShown = wasShown;
    for (uint32_t i = 0; i < count; ++i)
    {
        SceneParamTail& tail = m_params.Get(i)->m_tail;
        Stored& s = stored[i];
        tail.m_doneMessage = s.done;
        tail.m_nTriggerBurstIndex = s.burst;
        for (uint32_t k = 0; k < SEARCHED_KIND_COUNT; ++k)
        {
            tail.m_aSteps[k].m_objective = s.steps[k][0];
            tail.m_aSteps[k].m_startMessage = s.steps[k][1];
            tail.m_aSteps[k].m_endMessage = s.steps[k][2];
        }
        // Whatever size the two vectors had before, they now hold one entry per part.
        tail.m_abBlinkOver = std::move(s.blinkOver);
        tail.m_anWaiting = std::move(s.waiting);
    }
    return RESULT_OK;
}

// Rebuilds what the record does not carry: the wrapped quiz texts, the order of the answers and
// the sparkles.
ResultCode CHiddenObjectsScene::LoadSnapshot(CStream* stream, uint32_t version)
{
    if (Failed(CLevel::LoadSnapshot(stream, version)))
        return RESULT_FAIL;
    const CHiddenObjectsSceneParam* param = SceneParam();
    if (m_nState == LEVEL_STATE_QUIZZ && param != nullptr && param->m_tail.m_nQuizzQuestion != -1)
    {
        m_fFade = 0.0f;
        SetUpQuizz();
        // Must follow SetUpQuizz, which opens the quiz and clears the choice that this call may
        // put back.
        ResumeAnsweredQuizz();
    }
    // The old effects go first, or the sparkles started next would be cleared with them.
    // StartBlinks passes over parts marked in m_abBlinkOver.
    if (CParticules* particules = Particules())
        particules->Clear();
    StartBlinks();
    return RESULT_OK;
}

// The caller must have made sure that there is a current param, since it is used here without a
// test.
void CHiddenObjectsScene::ResumeAnsweredQuizz()
{
    // An answer whose words still show or wait was applied before the save: its next level kept the game
    // in this level only when there was none to go to, so the game ends once the words are read.
    const SceneParamTail& tail = SceneParam()->m_tail;
    const CHiddenObjectsWorld* world = World();
    const int32_t shown =
        world != nullptr && world->m_pPopupIngame != nullptr ? world->m_pPopupIngame->GetMessageId() : -1;
    for (uint8_t answer = 0; answer < QUIZZ_ANSWER_COUNT; ++answer)
    {
        const QuizzOutcome& outcome = tail.m_aAnswers[answer].Outcome();
        // Only an answer with both a message and a next level can be recognised this way; the
        // message is the trace it left.
        if (!tail.m_aAnswers[answer].Exists() || outcome.m_nMessage == -1 || outcome.m_nNextLevel == -1)
            continue;
        // The message may be in the popup or still in the queue. If two answers share one, the
        // lower index is taken.
        bool waits = shown == outcome.m_nMessage;
        for (uint32_t i = 0; i < m_queueMessages.Count(); ++i)
            waits = waits || m_queueMessages.At(i) == outcome.m_nMessage;
        if (waits)
        {
            m_nChosenAnswer = answer;
            m_bQuizzOpen = 0;
            // Undoes the opening by SetUpQuizz. The pending flag also makes ActivateState leave
            // the quiz closed.
            m_bCompletePending = 1;
            return;
        }
    }
}
