// Timed play: the per-param settings of the hidden-object scenes, and the restart of a param whose time
// ran out.
#include "core/format_string.h"
#include "core/param.h"
#include "game/levels/fade_state.h"
#include "game/levels/game_timer.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/input_targets.h"
#include "game/world/timed_scene.h"
#include "present/element_kind.h"
#include "present/managed_object3d.h"

namespace
{
// Timed play touches the world at two moments. While settings are read, ReadTimedSettings walks
// the levels, keeps those TimedSceneOf recognises, and writes extra seconds and a zoom ratio into
// their params. During play, CheckTimeOut stops the clock, puts the tooltips and the level back to
// their snapshots, and selects the current param again. The table below is indexed by step kind,
// so its order must match the kinds' numbering, because each tag becomes the end of a settings
// key.
const WCHAR* const kStepTags[TIMED_STEP_KINDS] = {u"XO", u"HO", u"CO", u"BO"};

CTimedScene* TimedSceneOf(CManagedObject3D* level)
{
    // The kind is tested before the cast, so a level of another kind yields null even if it
    // implements CTimedScene.
    if (level == nullptr || level->m_nKind != ELEMENT_KIND_HIDDEN_OBJECTS_SCENE)
        return nullptr;
    return dynamic_cast<CTimedScene*>(level);
}
} // namespace

void CHiddenObjectsWorld::ReadTimedSettings()
{
    const CParam* external = m_pParamExternal;
    if (external == nullptr || m_ppLevels == nullptr)
        return;
    WCHAR key[MAX_PATH];
    for (uint32_t i = 0; i < m_nLevelCount; ++i)
    {
        CTimedScene* scene = TimedSceneOf(m_ppLevels[i]);
        if (scene == nullptr)
            continue;
        const uint32_t params = scene->GetParamCount();
        for (uint32_t j = 0; j < params; ++j)
        {
            // Keys count from one while the arrays count from zero: i = 0, j = 2 and kind 0 read
            // LEVEL_1_PARAM_3_EXTRA_SECONDS_ON_XO.
            const int level = static_cast<int>(i + 1);
            const int param = static_cast<int>(j + 1);
            const uint32_t first = scene->GetFirstStepKind(j);
            // Each kind is read once, so a chain that leads back to a kind it passed ends there.
            uint32_t seen = 0;
            // The range test comes first because it also guards the shift and the tag lookup. A
            // chain 0, 2, 0 reads XO and CO, then stops.
            for (uint32_t kind = first; kind < TIMED_STEP_KINDS && (seen & (1u << kind)) == 0;
                 kind = scene->GetNextStepKind(j, kind))
            {
                seen |= 1u << kind;
                FormatStringN(key, MAX_PATH, u"LEVEL_%d_PARAM_%d_EXTRA_SECONDS_ON_%s", level, param,
                              kStepTags[kind]);
                scene->SetExtraSeconds(j, kind, external->GetInt(u"TIME_ATTACK", key, 0));
            }
            if (first < TIMED_STEP_KINDS)
            {
                FormatStringN(key, MAX_PATH, u"LEVEL_%d_PARAM_%d_EXTRA_ZOOM", level, param);
                scene->SetZoomRatio(j, external->GetFloat(u"ZOOM_RATIO", key, 0.0f));
            }
        }
    }
}

void CHiddenObjectsWorld::CheckTimeOut()
{
    CGameTimer* timer = GameTimer();
    if (timer == nullptr || (timer->m_nTimerState != TOOLTIP_OPEN && timer->m_nTimerState != TOOLTIP_OPENING))
        return;
    // The clock stops before the checks below, so it stays stopped even when there is nothing to
    // restart.
    timer->Stop();
    CManagedObject3D* level = CurrentLevel();
    CTimedScene* scene = TimedSceneOf(level);
    CToolbar* toolbar = Toolbar();
    if (scene == nullptr || toolbar == nullptr || toolbar->GetTotalCount() == 0)
        return;
    // Every part returns to how it was when the param started.
    CLevelInput* input = LevelInputOf(level);
    const uint32_t kind = input != nullptr ? input->GetLevelState() : 0;
    for (uint32_t i = 0; i < m_nTooltipCount; ++i)
        if (m_ppTooltips[i] != nullptr)
            m_ppTooltips[i]->RestoreSnapshot(kind, -1);
    level->RestoreSnapshot(kind, -1);
    scene->OnTimeOver();
    SelectParam(static_cast<int32_t>(scene->GetCurrentParam()));
}
