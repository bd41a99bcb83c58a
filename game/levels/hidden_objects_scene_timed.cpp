// The scene's params as timed play sees them: the chain of step kinds, their extra seconds and the zoom
// ratio of each param.
#include "game/levels/hidden_objects_scene.h"

#include <cstring>

namespace
{
CLevelStep* StepOf(CHiddenObjectsSceneParam* param, uint32_t kind)
{
    return param != nullptr && kind < SEARCHED_KIND_COUNT ? &param->m_tail.m_aSteps[kind] : nullptr;
}
} // namespace

uint32_t CHiddenObjectsScene::GetFirstStepKind(uint32_t param)
{
    const CHiddenObjectsSceneParam* scene = m_params.Get(param);
    return scene != nullptr ? scene->m_tail.m_nFirstKind : LEVEL_STATE_DONE;
}

uint32_t CHiddenObjectsScene::GetNextStepKind(uint32_t param, uint32_t kind)
{
    const CLevelStep* step = StepOf(m_params.Get(param), kind);
    return step != nullptr ? step->m_nNextKind : LEVEL_STATE_DONE;
}

void CHiddenObjectsScene::SetExtraSeconds(uint32_t param, uint32_t kind, int32_t seconds)
{
    if (CLevelStep* step = StepOf(m_params.Get(param), kind))
        step->m_nExtraSeconds = seconds > 0 ? static_cast<uint32_t>(seconds) : 0;
}

void CHiddenObjectsScene::SetZoomRatio(uint32_t param, float ratio)
{
    if (CHiddenObjectsSceneParam* scene = m_params.Get(param))
        std::memcpy(&scene->m_nReserved, &ratio, sizeof(ratio));
}
