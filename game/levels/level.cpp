// The level's construction, loading, showing and the queries of its current param.
#include "game/levels/level.h"

#include "core/param.h"
#include "core/world_private.h"
#include "game/widgets/element_bodies.h"
#include "game/world/hidden_objects_world.h"
#include "present/element_kind.h"

#include <cmath>

namespace
{
constexpr float kFullZoom = 1.0f;
} // namespace

CLevel::CLevel(CWorldPrivate* privateBlock, uint16_t id)
    : CManagedObject3D(privateBlock, id), m_nParamCount(0), m_nCurrentParam(0),
      m_nState(LEVEL_STATE_NOT_STARTED), m_nCurrentMessage(-1), m_bTimeOver(0), m_bTimeOverPending(0),
      m_bCompletePending(0), m_nCurrentStar(LEVEL_NO_STAR), m_fStarAngle(0.0f), m_nStarCount(0)
{
    m_nKind = ELEMENT_KIND_LEVEL;
}

CLevel::~CLevel() = default;

// The cast is checked at run time, so null or an element of another class gives null.
CLevel* LevelOf(CManagedObject3D* element)
{
    return dynamic_cast<CLevel*>(element);
}

// The cast is unchecked: it relies on the private block's world being a CHiddenObjectsWorld.
CHiddenObjectsWorld* CLevel::World() const
{
    return m_pPrivate != nullptr ? static_cast<CHiddenObjectsWorld*>(m_pPrivate->m_pWorld) : nullptr;
}

HiddenObjectsGameData* CLevel::GameData() const
{
    return m_pPrivate != nullptr ? static_cast<HiddenObjectsGameData*>(m_pPrivate->m_pGameData) : nullptr;
}

uint32_t CLevel::PlayMode() const
{
    const HiddenObjectsGameData* data = GameData();
    return data != nullptr ? data->m_nPlayMode : PLAY_MODE_NORMAL;
}

// Runs the element's load first, then makes the star array afresh. Without settings the count is 0
// and the array is empty.
ResultCode CLevel::Load()
{
    if (Failed(CManagedObject3D::Load()))
        return RESULT_FAIL;
    const CParam* settings = m_pPrivate != nullptr ? m_pPrivate->m_pParamPath : nullptr;
    m_nStarCount = settings != nullptr ? settings->GetUInt16(u"STARS", u"STARS_COUNT_PER_LEVEL", 0) : 0;
    m_aLevelStars.assign(m_nStarCount, CLevelStar());
    // The index would otherwise still point into the array that was just replaced.
    m_nCurrentStar = LEVEL_NO_STAR;
    return RESULT_OK;
}

ResultCode CLevel::Release()
{
    // The heads are released while GetParam can still reach the params and the count is still
    // valid; FreeParams then takes the array away.
    for (uint32_t i = 0; i < m_nParamCount; ++i)
        if (CLevelParam* param = GetParam(i))
            param->ReleaseHead();
    FreeParams();
    m_nParamCount = 0;
    m_nCurrentParam = 0;
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<ArrowLink>().swap(m_aArrowLinks);
    m_queueMessages.Clear();
    std::vector<CLevelStar>().swap(m_aLevelStars);
    m_nStarCount = 0;
    m_nCurrentStar = LEVEL_NO_STAR;
    // Comes last, so the level's own data is gone even when the element's release fails.
    return Failed(CManagedObject3D::Release()) ? RESULT_FAIL : RESULT_OK;
}

ResultCode CLevel::Show()
{
    // Cleared first so that a name left by an earlier failed Show does not outlive a successful
    // one.
    m_szUnreadableModel = nullptr;
    if (Failed(LoadElementModels(this, u"%s_level_%d.obj.3dx", u"%s_level_%d.col.3dx", &m_szUnreadableModel)))
        return RESULT_FAIL;
    // Stars are placed only when none is in play, so hiding and showing the level again keeps the
    // current star.
    if (!AreStarsDisabled() && m_nCurrentStar == LEVEL_NO_STAR)
        PlaceStars();
    return Failed(CManagedObject::Show()) ? RESULT_FAIL : RESULT_OK;
}

ResultCode CLevel::Hide()
{
    return HideAndFreeMeshes(this);
}

// The base has no param type to allocate and therefore fails; a kind that has params overrides
// this together with GetParam and FreeParams.
ResultCode CLevel::AllocParams(uint32_t)
{
    return RESULT_FAIL;
}

CLevelParam* CLevel::GetParam(uint32_t)
{
    return nullptr;
}

// Goes through the virtual GetParam, so it reaches the kind's own array. The queries below answer
// 0 or false when it gives null.
CLevelParam* CLevel::CurrentParam()
{
    return GetParam(m_nCurrentParam);
}

uint32_t CLevel::IsZoomLocked()
{
    const CLevelParam* param = CurrentParam();
    return param != nullptr ? param->m_nZoomLocked : 0;
}

float CLevel::GetParamFloat()
{
    const CLevelParam* param = CurrentParam();
    return param != nullptr ? param->m_fParamFloat : 0.0f;
}

bool CLevel::IgnoresClickAbuse()
{
    const CLevelParam* param = CurrentParam();
    return param != nullptr && param->m_bIgnoresClickAbuse != 0;
}

bool CLevel::TakesPointerInput()
{
    const CLevelParam* param = CurrentParam();
    return param != nullptr && param->m_bTakesPointerInput != 0;
}

bool CLevel::IsDragInverted()
{
    const CLevelParam* param = CurrentParam();
    return param != nullptr && param->m_bDragInverted != 0;
}

bool CLevel::IsMenuBarHidden()
{
    const CLevelParam* param = CurrentParam();
    return param != nullptr && param->m_bMenuBarHidden != 0;
}

bool CLevel::IsToolbarHidden()
{
    const CLevelParam* param = CurrentParam();
    return param != nullptr && param->m_bToolbarHidden != 0;
}

bool CLevel::IsHintPaused()
{
    return IsMenuBarHidden();
}

// Stricter than IsHintPaused: a finished level disables the hint even while its menu bar is shown.
bool CLevel::IsHintDisabled()
{
    return IsMenuBarHidden() || m_nState == LEVEL_STATE_DONE;
}

bool CLevel::StartsAtTop()
{
    const CLevelParam* param = CurrentParam();
    return param != nullptr && param->m_bStartsAtTop != 0;
}

// A ratio of 0, the base's answer, means that the level sets none and the game's value applies.
// With 0 here and 2.5 in the game data zooming is possible, unless the param locks it or takes the
// pointer itself; a level answering 1 cannot zoom whatever the game's value.
bool CLevel::CanZoom()
{
    float ratio = GetMaxZoomRatio();
    if (ratio == 0.0f)
    {
        const HiddenObjectsGameData* data = GameData();
        // Without game data the ratio becomes 1, which rules zooming out below.
        ratio = data != nullptr ? data->m_fMaxZoomRatio : kFullZoom;
    }
    return IsZoomLocked() == 0 && ratio != kFullZoom && !TakesPointerInput();
}
