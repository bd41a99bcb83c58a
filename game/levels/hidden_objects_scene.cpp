// The scene's lifetime, its record and the queries the world asks of it.
#include "game/levels/hidden_objects_scene.h"

#include "game/levels/tooltip.h"

#include "core/format_string.h"
#include "engine3d/engine.h"
#include "engine3d/object.h"
#include "game/widgets/background.h"
#include "game/widgets/element_bodies.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/hint.h"
#include "game/widgets/particules.h"
#include "game/widgets/toolbar.h"
#include "game/widgets/widget_world.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"

namespace
{
constexpr uint32_t kSilhouetteFormat = 0x8010;
constexpr uint32_t kSilhouetteRenderFlags = 0xC29;
} // namespace

CHiddenObjectsScene::CHiddenObjectsScene(CWorldPrivate* privateBlock, uint16_t id)
    : CLevel(privateBlock, id), m_abAnswerOrder{0, 0, 0, 0}, m_nChosenAnswer(QUIZZ_NO_ANSWER),
      m_bQuizzOpen(0), m_nTriggerPart(-1), m_bBusy(0), m_bTriggerWasShown(1), m_pSilhouette(nullptr),
      m_fSway(0.0f), m_pOpenTooltip(nullptr), m_nSelectedPart(-1), m_abAnswerHit{0, 0, 0, 0}
{
    m_nKind = ELEMENT_KIND_HIDDEN_OBJECTS_SCENE;
}

CHiddenObjectsScene::~CHiddenObjectsScene()
{
    // A virtual call from a destructor stays within this class, so the tails are cleared here
    // before the params go.
    FreeParams();
}

CHiddenObjectsScene* HiddenObjectsSceneOf(CManagedObject3D* element)
{
    // A null element and one of another class both give null, so callers can test the result
    // alone.
    return dynamic_cast<CHiddenObjectsScene*>(element);
}

ResultCode CHiddenObjectsScene::Load()
{
    if (Failed(CLevel::Load()))
        return RESULT_FAIL;
    C3DEngine* engine = WorldEngine(m_pPrivate);
    if (engine == nullptr)
        return RESULT_FAIL;
    // The object is only created here; Show loads the model into it and Hide frees its buffers,
    // keeping the object for the next Show.
    m_pSilhouette = engine->CreateObject(kSilhouetteFormat, kSilhouetteRenderFlags);
    return m_pSilhouette != nullptr ? RESULT_OK : RESULT_FAIL;
}

void CHiddenObjectsScene::FreeParams()
{
    // Each tail is cleared while the array still holds it, since Free gives up the params.
    for (uint32_t i = 0; i < m_params.Count(); ++i)
        m_params.Get(i)->m_tail.Clear();
    m_params.Free();
}

ResultCode CHiddenObjectsScene::Release()
{
    // The tails are emptied but the array stays in place for CLevel::Release.
    for (uint32_t i = 0; i < m_params.Count(); ++i)
        m_params.Get(i)->m_tail.Clear();
    // The base's result is kept until the end, so a failure there does not skip the silhouette and
    // the scene tail.
    const ResultCode result = CLevel::Release();
    if (m_pSilhouette != nullptr)
        if (C3DEngine* engine = WorldEngine(m_pPrivate))
            engine->ReleaseObject(m_pSilhouette);
    // Null keeps a later Hide or a second Release off the released object.
    m_pSilhouette = nullptr;
    m_sceneTail = SceneTail{};
    return Failed(result) ? RESULT_FAIL : RESULT_OK;
}

ResultCode CHiddenObjectsScene::Show()
{
    if (Failed(CLevel::Show()))
        return RESULT_FAIL;
    const HiddenObjectsGameData* data = GameData();
    if (data == nullptr)
        return RESULT_FAIL;
    constexpr const WCHAR* SILHOUETTE_MODEL = u"%s_level_%d.sil.3dx";
    WCHAR name[MAX_PATH];
    // Level 12 gives the raw folder followed by _level_12.sil.3dx.
    FormatStringN(name, MAX_PATH, SILHOUETTE_MODEL, data->m_szRawFolder, static_cast<int>(m_nId));
    if (Failed(LoadObjectFromPacker(m_pSilhouette, name)))
    {
        // The pattern is recorded, not the finished name; the literal outlives this call while the
        // name buffer does not.
        m_szUnreadableModel = SILHOUETTE_MODEL;
        return RESULT_FAIL;
    }
    return RESULT_OK;
}

ResultCode CHiddenObjectsScene::Hide()
{
    const ResultCode result = HideAndFreeMeshes(this);
    if (m_pSilhouette != nullptr)
        m_pSilhouette->ReleaseBuffers();
    return result;
}

ResultCode CHiddenObjectsScene::LoadFromRaw(CStream* stream)
{
    if (Failed(CLevel::LoadFromRaw(stream)))
        return RESULT_FAIL;
    // The tails lie in param order right after the level's record, so reading them in another
    // order would misplace the stream.
    for (uint32_t i = 0; i < m_nParamCount; ++i)
    {
        CHiddenObjectsSceneParam* param = m_params.Get(i);
        if (param == nullptr || Failed(param->m_tail.Read(stream, m_nPartCount, m_pPrivate)))
            return RESULT_FAIL;
    }
    // Exits that name a param must name one of this level.
    for (uint32_t i = 0; i < m_nParamCount; ++i)
    {
        const SceneParamTail& tail = m_params.Get(i)->m_tail;
        // -1 stands for no param; with 3 params, 0 to 2 pass while 3 and -2 are refused and fail
        // the whole load.
        auto bad = [this](int32_t param)
        { return param != -1 && (param < 0 || static_cast<uint32_t>(param) >= m_nParamCount); };
        bool refused = bad(tail.m_nExitParam);
        for (const CLevelStep& step : tail.m_aSteps)
            refused = refused || bad(step.m_nNextParam);
        for (const CQuizzAnswer& answer : tail.m_aAnswers)
            refused = refused || bad(answer.m_right.m_nNextParam) || bad(answer.m_wrong.m_nNextParam);
        if (refused)
            return RESULT_FAIL;
    }
    return m_sceneTail.Read(stream, m_nPartCount);
}

ResultCode CHiddenObjectsScene::AllocParams(uint32_t count)
{
    FreeParams();
    return m_params.Alloc(count);
}

CLevelParam* CHiddenObjectsScene::GetParam(uint32_t index)
{
    return m_params.Get(index);
}

CHiddenObjectsSceneParam* CHiddenObjectsScene::SceneParam()
{
    return m_params.Get(m_nCurrentParam);
}

const CLevelStep* CHiddenObjectsScene::CurrentStep()
{
    CHiddenObjectsSceneParam* param = SceneParam();
    // The state doubles as the index into the steps; a state at or past the searched kinds has no
    // step and gives null.
    return param != nullptr && m_nState < SEARCHED_KIND_COUNT ? &param->m_tail.m_aSteps[m_nState] : nullptr;
}

bool CHiddenObjectsScene::InFlashlightStep()
{
    const CLevelStep* step = CurrentStep();
    return step != nullptr && step->m_bFlashlight != 0;
}

void CHiddenObjectsScene::PlaySounds()
{
    CLevel::PlaySounds();
    // Only the current param's sounds are prepared below, so those of another param need another
    // call once it is current.
    CHiddenObjectsSceneParam* param = SceneParam();
    if (param == nullptr)
        return;
    const SceneParamTail& tail = param->m_tail;
    for (const CQuizzAnswer& answer : tail.m_aAnswers)
    {
        PrepareTableSound(m_pPrivate, answer.m_right.m_nSound);
        PrepareTableSound(m_pPrivate, answer.m_wrong.m_nSound);
    }
    // The sounds of all searched kinds are prepared, not just the current step's, because the
    // param moves through several.
    for (uint32_t kind = 0; kind < SEARCHED_KIND_COUNT; ++kind)
    {
        PrepareTableSound(m_pPrivate, tail.m_anFoundSounds[kind]);
        PrepareTableSound(m_pPrivate, tail.m_anListDoneSounds[kind]);
    }
    PrepareTableSound(m_pPrivate, tail.m_nGhostSound);
}

void CHiddenObjectsScene::GetToolbarPictureCentre(uint32_t objectIndex, float* out)
{
    // Zeroed before the checks, so a missing part leaves the origin rather than stale values.
    out[0] = out[1] = out[2] = 0.0f;
    if (m_pParts == nullptr || objectIndex >= PartsHeld())
        return;
    for (int i = 0; i < 3; ++i)
        out[i] = m_pParts[objectIndex].m_vCenter[i];
}

ResultCode CHiddenObjectsScene::OnPointerDown(float x, float y)
{
    // The three pointer handlers serve the flashlight only; outside its step, or without the
    // widget, they answer RESULT_FAIL and change nothing.
    CFlashlight* light = Flashlight();
    if (!InFlashlightStep() || light == nullptr)
        return RESULT_FAIL;
    light->OnPointerDown(x, y);
    return RESULT_OK;
}

ResultCode CHiddenObjectsScene::OnPointerMove(float x, float y, const float* movement)
{
    CFlashlight* light = Flashlight();
    if (!InFlashlightStep() || light == nullptr)
        return RESULT_FAIL;
    // The light gets a copy, with zeros for a null movement, so the caller's array stays
    // unchanged.
    float delta[3] = {movement != nullptr ? movement[0] : 0.0f, movement != nullptr ? movement[1] : 0.0f,
                      movement != nullptr ? movement[2] : 0.0f};
    light->OnPointerMove(x, y, delta);
    return RESULT_OK;
}

ResultCode CHiddenObjectsScene::OnPointerUp(float x, float y)
{
    CFlashlight* light = Flashlight();
    if (!InFlashlightStep() || light == nullptr)
        return RESULT_FAIL;
    light->OnPointerHook(x, y);
    return RESULT_OK;
}

bool CHiddenObjectsScene::IsHintPaused()
{
    return IsMenuBarHidden() || LiveEntryCount() == 0;
}

bool CHiddenObjectsScene::IsHintDisabled()
{
    // Unlike the pause, a done scene also disables the hint, even with entries left.
    return IsMenuBarHidden() || m_nState == LEVEL_STATE_DONE || LiveEntryCount() == 0;
}

uint32_t CHiddenObjectsScene::LiveEntryCount()
{
    // The scene's own ids are counted only when there is no toolbar.
    if (const CToolbar* toolbar = Toolbar())
        return toolbar->GetLiveCount();
    return static_cast<uint32_t>(m_aEntryIds.size());
}

bool CHiddenObjectsScene::IsPinnedToMinY()
{
    // The intro sway pins the scene whatever the step or the starting place.
    if (m_sceneTail.m_bSwayIntro != 0)
        return true;
    // In these states the scene is pinned unless it starts at the top; in the others it is not
    // pinned.
    if (InFlashlightStep() || m_nState == LEVEL_STATE_DONE || TakesPointerInput())
        return !StartsAtTop();
    return false;
}

bool CHiddenObjectsScene::CanZoom()
{
    // A flashlight step allows zoom even where the level would refuse it.
    return InFlashlightStep() || CLevel::CanZoom();
}

CManagedObject3D* CHiddenObjectsScene::GetOpenTooltip()
{
    return m_pOpenTooltip;
}

CToolbar* CHiddenObjectsScene::Toolbar() const
{
    CHiddenObjectsWorld* world = World();
    // Null covers a missing world, a missing widget and one of another class alike, so each caller
    // has to test the result.
    return world != nullptr ? dynamic_cast<CToolbar*>(world->m_pToolbar) : nullptr;
}

CFlashlight* CHiddenObjectsScene::Flashlight() const
{
    CHiddenObjectsWorld* world = World();
    return world != nullptr ? world->m_pFlashlight : nullptr;
}

CBorders* CHiddenObjectsScene::Borders() const
{
    CHiddenObjectsWorld* world = World();
    return world != nullptr ? world->m_pBorders : nullptr;
}

CBackground* CHiddenObjectsScene::Background() const
{
    CHiddenObjectsWorld* world = World();
    return world != nullptr ? dynamic_cast<CBackground*>(world->m_pBackground) : nullptr;
}
