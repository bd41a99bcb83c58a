#pragma once
// The common head of a level's param: one playable variant of the level. Each kind's param derives from
// it and adds its own tail; the level reaches its params only through CLevel::GetParam.
#include "core/result.h"
#include "game/levels/level_records.h"
#include "game/levels/scene_action.h"

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

class CStream;
struct CWorldPrivate;

struct CLevelParam
{
    uint8_t m_bIgnoresClickAbuse = 0;
    uint32_t m_nZoomLocked = 0;
    uint8_t m_bTakesPointerInput = 0;
    uint8_t m_bDragInverted = 0;
    uint8_t m_bMenuBarHidden = 0;
    uint8_t m_bToolbarHidden = 0;
    // Carried with the param; no level operation reads it.
    uint32_t m_nReserved = 0;
    float m_fParamFloat = 0.0f;
    uint8_t m_bStartsAtTop = 0;
    uint16_t m_nIntroSound = LEVEL_NO_SOUND;
    LevelMessage m_IntroMessage;
    // 8-bit, always terminated.
    char m_szBackground[LEVEL_NAME_SIZE] = {};
    LevelMessage m_StartMessage;
    // Profile only: the world's objective when the param starts.
    LevelMessage m_StartObjective;
    std::unique_ptr<CSceneAction> m_pStartShow;
    std::unique_ptr<CSceneAction> m_pStartHide;
    std::unique_ptr<CSceneAction> m_pStartDeactivate;
    std::unique_ptr<CSceneAction> m_pStartActivate;
    std::unique_ptr<CSceneAction> m_pStartDisableTooltip;
    std::unique_ptr<CSceneAction> m_pStartEnableTooltip;
    LevelMessage m_TimeOverMessage;
    uint16_t m_nTimeOverSound = LEVEL_NO_SOUND;
    LevelMessage m_LeaveMessage;
    // Profile only: the world's objective when the level is left.
    LevelMessage m_LeaveObjective;
    std::unique_ptr<CSceneAction> m_pResetDisableTooltip;
    std::unique_ptr<CSceneAction> m_pResetEnableTooltip;
    std::unique_ptr<CSceneAction> m_pResetSetParam;
    std::unique_ptr<CSceneAction> m_pResetShow;
    std::unique_ptr<CSceneAction> m_pResetHide;
    std::unique_ptr<CSceneAction> m_pResetDeactivate;
    std::unique_ptr<CSceneAction> m_pResetActivate;
    AmbientSound m_aAmbient[LEVEL_AMBIENT_SOUNDS];
    // One per arrow link of the level: played when that arrow is followed.
    std::vector<uint16_t> m_aArrowSounds;
    uint8_t m_bGhostsAfterDone = 0;

    // The head in record order, with arrowLinks sounds; RESULT_FAIL at the first short read.
    ResultCode ReadHead(CStream* stream, CWorldPrivate* world, uint32_t arrowLinks);
    // Deletes the thirteen actions and frees the arrow sounds.
    void ReleaseHead();
    // The five messages of the profile: intro, start, start objective, leave, leave objective.
    bool WriteMessages(CStream* stream) const;
    bool ReadMessages(CStream* stream);
};

// A kind's param array: the storage behind CLevel::AllocParams and CLevel::GetParam.
template <typename Param> class CLevelParamArray
{
public:
    ResultCode Alloc(uint32_t count)
    {
        try
        {
            m_aParams.clear();
            m_aParams.resize(count);
        }
        catch (const std::bad_alloc&)
        {
            m_aParams.clear();
            return RESULT_FAIL;
        }
        return RESULT_OK;
    }
    Param* Get(uint32_t index) { return index < m_aParams.size() ? &m_aParams[index] : nullptr; }
    uint32_t Count() const { return static_cast<uint32_t>(m_aParams.size()); }
    void Free() { std::vector<Param>().swap(m_aParams); }

private:
    std::vector<Param> m_aParams;
};
