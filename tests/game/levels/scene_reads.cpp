#include "tests/game/levels/scene_reads.h"

#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/hint.h"
#include "game/world/hidden_objects_world.h"
#include "tests/support/game_driver.h"

SceneView ViewScene(CGameDriver& driver)
{
    SceneView view;
    driver.Do(
        [&view](CHiddenObjectsWorld* world)
        {
            view.level = world->m_nCurrentLevel;
            if (CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel()))
            {
                view.state = scene->m_nState;
                view.param = static_cast<int32_t>(scene->m_nCurrentParam);
            }
        });
    return view;
}

std::vector<ScreenPoint> FindableParts(CGameDriver& driver)
{
    std::vector<ScreenPoint> targets;
    driver.Do([&targets](CHiddenObjectsWorld* world) { targets = FindableParts(world); });
    return targets;
}

uint32_t FoundParts(CGameDriver& driver)
{
    uint32_t found = 0;
    driver.Do([&found](CHiddenObjectsWorld* world) { found = FoundParts(world); });
    return found;
}

bool PartFound(CGameDriver& driver, uint32_t part)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            found = scene != nullptr && part < scene->m_nPartCount &&
                    (scene->m_pParts[part].m_nFlags & PART_FOUND) != 0;
        });
    return found;
}

void ClickHintDial(CGameDriver& driver)
{
    float dial[2] = {};
    driver.Do(
        [&dial](CHiddenObjectsWorld* world)
        {
            dial[0] = world->Hint()->m_vTimerPosition[0];
            dial[1] = world->Hint()->m_vTimerPosition[1];
        });
    driver.Click(dial[0], dial[1]);
}
