#include "tests/support/gl_call_frames.h"

#include "game/menus/menu_item.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_object3d.h"
#include "tests/support/game_driver.h"

#include <cstdio>

namespace
{
// The calls of the next frame. The program waits between frames: the extension pointers of its context
// can be swapped, and the frame before the counted one runs with them so that nothing is left to set up.
CGLCallCount NextFrameCalls(CGameDriver& driver)
{
    driver.Do([](CHiddenObjectsWorld*) { CountExtensionCalls(); });
    driver.RunFrames(1);
    return CountGLCalls([&driver] { driver.RunFrames(1); });
}
} // namespace

bool CountGameFrameCalls(bool openGL, CGameFrameCalls* calls)
{
    CGameDriver driver;
    driver.m_bOpenGL = openGL;
    if (!driver.Start() || !driver.RunToMainMenu() || !driver.RunFrames(30))
    {
        std::fprintf(stderr, "gl calls: the game did not reach its menu\n");
        return false;
    }
    calls->m_Menu = NextFrameCalls(driver);
    driver.Do(
        [](CHiddenObjectsWorld* w)
        {
            // A new game, as a player starts one, then the biggest scene.
            w->OnMenuAction(MENU_ACTION_NEW_GAME);
            w->SelectLevel(static_cast<int32_t>(BiggestScene(w)->m_nId));
        });
    // A still clock: no cross-fade left running.
    if (!driver.RunToPlaying(300) || !driver.RunUntilFaded(300))
    {
        std::fprintf(stderr, "gl calls: the level did not start\n");
        return false;
    }
    calls->m_Playing = NextFrameCalls(driver);
    driver.Quit();
    return true;
}
