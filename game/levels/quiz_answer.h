#pragma once
// One answer of a scene's quiz: its text, whether it is right, and the outcome of each case.
#include "game/levels/scene_action.h"

#include <cstdint>
#include <memory>

class CStream;
struct CWorldPrivate;

enum QuizzOutcomeAction : uint32_t
{
    QUIZZ_ACTION_TOGGLE_PART = 0,
    QUIZZ_ACTION_SHOW = 1,
    QUIZZ_ACTION_HIDE = 2,
    QUIZZ_ACTION_DEACTIVATE = 3,
    QUIZZ_ACTION_ACTIVATE = 4,
    QUIZZ_ACTION_SET_PARAM = 5,
    QUIZZ_ACTION_COUNT = 6
};

struct QuizzOutcome
{
    int32_t m_nMessage = -1;
    std::unique_ptr<CSceneAction> m_apActions[QUIZZ_ACTION_COUNT];
    int32_t m_nNextParam = -1;
    int32_t m_nNextLevel = -1;
    uint16_t m_nSound = 0xFFFF;
};

struct CQuizzAnswer
{
    uint8_t m_bCorrect = 0;
    int32_t m_nText = -1;
    QuizzOutcome m_right;
    QuizzOutcome m_wrong;

    bool Exists() const { return m_nText != -1; }
    // The outcome that applies.
    const QuizzOutcome& Outcome() const { return m_bCorrect != 0 ? m_right : m_wrong; }
    // u32 text, u8 correct, the right outcome (its actions only for a right answer), the wrong outcome.
    ResultCode Read(CStream* stream, CWorldPrivate* world);
    void Clear();
};
