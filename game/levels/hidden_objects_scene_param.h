#pragma once
// What a hidden-object scene adds to each param (its steps, links, dependents, quiz and sounds) and to
// the whole scene (picture sizes, the opening sway, click masks), with the readers of their records.
#include "game/levels/level_records.h"
#include "game/levels/quiz_answer.h"
#include "game/levels/quiz_layout.h"
#include "game/levels/scene_action.h"
#include "game/levels/scene_object_kinds.h"

#include <cstdint>
#include <memory>
#include <vector>

class CParticuleEffect;
class CStream;
struct CWorldPrivate;

// One searchable kind inside a param.
struct CLevelStep
{
    uint8_t m_nBlinkIndex = 0;
    uint8_t m_nBurstIndex = 0;
    // Profile only.
    LevelMessage m_objective;
    LevelMessage m_startMessage;
    LevelMessage m_endMessage;
    uint8_t m_bRandomSubset = 0;
    uint32_t m_nExtraSeconds = 0;
    uint8_t m_bFlashlight = 0;
    uint8_t m_nReserved = 0;
    uint8_t m_bGhosts = 0;
    int32_t m_nNextParam = -1;
    int32_t m_nNextLevel = -1;
    uint32_t m_nNextKind = LEVEL_STATE_DONE;
    std::unique_ptr<CSceneAction> m_pDisableTooltip;
    std::unique_ptr<CSceneAction> m_pEnableTooltip;
    std::vector<uint32_t> m_aList;
};

struct SceneLinks
{
    uint8_t m_bUnlisted = 0;
    std::vector<uint32_t> m_aParts;
};

struct SceneDependents
{
    uint16_t m_nValue = 0;
    std::vector<uint32_t> m_aParts;
};

struct SceneParamTail
{
    uint32_t m_nFitTestLimit = 0;
    uint32_t m_nListLimit = 0;
    uint32_t m_nFirstKind = 0;
    std::vector<uint8_t> m_abNoBurst;
    // Memory and profile: the part's sparkle was stopped for good.
    std::vector<uint8_t> m_abBlinkOver;
    std::vector<uint8_t> m_abBlink;
    // Memory only.
    std::vector<CParticuleEffect*> m_apBlinks;
    std::unique_ptr<CSceneAction> m_pUnlist;
    int32_t m_nExitParam = -1;
    int32_t m_nExitLevel = -1;
    uint32_t m_nExitState = LEVEL_STATE_NOT_STARTED;
    LevelMessage m_doneMessage;
    // Profile only.
    uint8_t m_nTriggerBurstIndex = 0;
    std::unique_ptr<CSceneAction> m_pPin;
    CLevelStep m_aSteps[SEARCHED_KIND_COUNT];
    std::vector<SceneLinks> m_aLinks;
    std::vector<SceneDependents> m_aDependents;
    // Memory and profile: how many parts each part still waits for.
    std::vector<uint16_t> m_anWaiting;
    uint16_t m_nGhostSound = 0xFFFF;
    uint8_t m_nGhostBlinkIndex = 0;
    uint8_t m_nGhostBurstIndex = 0;
    int32_t m_nQuizzQuestion = -1;
    uint32_t m_nQuizzLayout = 0;
    CQuizzAnswer m_aAnswers[QUIZZ_ANSWER_COUNT];
    uint16_t m_anFoundSounds[SEARCHED_KIND_COUNT] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    uint16_t m_anListDoneSounds[SEARCHED_KIND_COUNT] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};

    // The record of one param; partCount is the element's. Every part index must lie below it and
    // every step kind name a state; RESULT_FAIL otherwise or on a short read.
    ResultCode Read(CStream* stream, uint32_t partCount, CWorldPrivate* world);
    // Every action and list freed.
    void Clear();
};

// Part of the scene record after the last param.
struct SceneTail
{
    // Per part: width, height.
    std::vector<float> m_afPictureSizes;
    uint8_t m_bSwayIntro = 0;
    uint8_t m_bSwayDone = 0;
    std::vector<std::vector<uint32_t>> m_aMasks;

    ResultCode Read(CStream* stream, uint32_t partCount);
};

// A state that a step or a param may start in.
bool IsSceneStepKind(uint32_t kind);
