/*
 * Ties three managers to their slots in the managed world through small functions that the world
 * can call. A load function passes its slot to RemakeManager with a lambda that runs the manager's
 * own Load, and the matching release function passes the same slot to ReleaseManager. The
 * functions become known to the world only through RegisterScreenManagers.
 */
#include "present/screen_managers.h"

#include "core/managed_world.h"
#include "present/brightness_manager.h"
#include "present/mouse_cursor.h"
#include "present/screenshot.h"

namespace
{
ResultCode LoadScreenshot(CManagedWorld* world, uint32_t storageFlags)
{
    return RemakeManager(world->m_pPrivate, world->m_pScreenshot,
                         [storageFlags](CScreenshot& m) { return m.Load(storageFlags); });
}

void ReleaseScreenshot(CManagedWorld* world)
{
    ReleaseManager(world->m_pScreenshot);
}

ResultCode LoadBrightness(CManagedWorld* world, uint32_t)
{
    return RemakeManager(world->m_pPrivate, world->m_pBrightnessManager,
                         [](CBrightnessManager& m) { return m.Load(); });
}

void ReleaseBrightness(CManagedWorld* world)
{
    ReleaseManager(world->m_pBrightnessManager);
}

void OnBrightnessFocus(CManagedWorld* world, uint8_t focused)
{
    CBrightnessManager* manager = world->m_pBrightnessManager;
    if (manager == nullptr)
        return;
    // The gamma ramp acts on the whole display, so it is restored while another window has the
    // focus and the brightness is applied again on return.
    if (focused)
        manager->SetBrightness(BRIGHTNESS_REAPPLY);
    else
        manager->RestoreGammaRamp();
}

ResultCode LoadCursor(CManagedWorld* world, uint32_t cursorFlags)
{
    return RemakeManager(world->m_pPrivate, world->m_pMouseCursor,
                         [cursorFlags](CMouseCursor& m) { return m.Load(cursorFlags); });
}

void ReleaseCursor(CManagedWorld* world)
{
    ReleaseManager(world->m_pMouseCursor);
}

ResultCode UpdateCursor(CManagedWorld* world)
{
    // A cursor that is not loaded answers RESULT_OK, so its absence does not count as a failure.
    if (world->m_pMouseCursor != nullptr)
        world->m_pMouseCursor->Update();
    return RESULT_OK;
}

ResultCode RenderCursor(CManagedWorld* world)
{
    return world->m_pMouseCursor != nullptr ? world->m_pMouseCursor->Render() : RESULT_OK;
}
} // namespace

void RegisterScreenManagers(CManagedWorld* world)
{
    // The two nulls leave the screenshot without per-frame functions in this table.
    world->SetManagerMaker(MANAGER_SCREENSHOT,
                           ManagerMaker{LoadScreenshot, ReleaseScreenshot, nullptr, nullptr});
    world->SetManagerMaker(MANAGER_BRIGHTNESS, ManagerMaker{LoadBrightness, ReleaseBrightness, nullptr,
                                                            nullptr, OnBrightnessFocus});
    world->SetManagerMaker(MANAGER_CURSOR,
                           ManagerMaker{LoadCursor, ReleaseCursor, UpdateCursor, RenderCursor});
}
