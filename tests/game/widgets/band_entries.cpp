/*
 * Reads the band's entry for a scene part, and clicks a part until the band counts it. The part's
 * object id links the two sides, as it is also the string id of the band's item. FindCounted takes
 * the count through BandEntryOf before the click, then again after each frame until it changes.
 */
#include "tests/game/widgets/band_entries.h"

#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/support/game_driver.h"

BandEntry BandEntryOf(CHiddenObjectsWorld* world, uint32_t part)
{
    BandEntry entry;
    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
    CToolbar* toolbar = world->Toolbar();
    if (scene == nullptr || toolbar == nullptr || part >= scene->m_nPartCount)
        return entry;
    const uint32_t id = scene->m_pParts[part].m_nObjectId;
    // The loop has no break, so of several items with this id the last one wins.
    for (const ToolbarItem& item : toolbar->m_aItems)
        if (item.m_nStringId == id)
        {
            WCHAR text[256];
            toolbar->ItemText(item, text, 256);
            entry = {true,          item.m_bShown != 0,
                     item.m_nCount, item.m_nState,
                     text,          world->m_pStringsManager->GetGameString(id)};
        }
    return entry;
}

bool FindCounted(CGameDriver& driver, uint32_t part, BandEntry* entry)
{
    ScreenPoint at;
    uint32_t before = 0;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            at = SceneToScreen(world, scene->m_pParts[part].m_vCenter);
            before = BandEntryOf(world, part).count;
        });
    driver.Click(at.x, at.y);
    bool found = false;
    *entry = {};
    // Starting from the old count keeps the loop going until a change: from 2 it stops at 1, from
    // 1 at 0. A part without an entry starts at 0 and can use up all 240 frames.
    entry->count = before;
    for (int frame = 0; frame < 240 && entry->count == before; ++frame)
    {
        if (!driver.RunFrames(1))
            return false;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                *entry = BandEntryOf(world, part);
                CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
                found = (scene->m_pParts[part].m_nFlags & PART_FOUND) != 0;
            });
    }
    return found;
}
