/*
 * Drives a game through the steps that mini-game tests share: starting at a chosen level, clicking
 * items and buttons, and carrying a saved game from one driver to the next. Clicks look up the
 * shown container by id inside the game's world, take its place on the screen and send the click
 * there, so a hidden control fails the test instead of being clicked. The saves pass through the
 * folder held in m_kept, which QuitKeepingSaves must fill before Continue reads it. Steps that
 * assert return early on failure, so callers have to check for fatal failures themselves.
 */
#include "tests/game/minigame_run.h"

#include "core/random.h"
#include "engine3d/container.h"
#include "game/hidden_objects_world.h"
#include "game/menus/menus.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
constexpr uint32_t MENU_ID_PLAY = 2;
constexpr uint32_t MENU_ID_CONTINUE_GAME = 0x0D;

// The shown child of the container with that id, at its place on the screen.
bool ShownAt(C3DContainer* root, uint32_t id, float* position)
{
    // A missing container, an unknown id and a hidden child all give false, and position is then
    // left as it was.
    C3DContainer* child = root != nullptr ? root->FindById(id) : nullptr;
    if (child == nullptr || !child->IsVisible())
        return false;
    child->GetWorldPosition(position);
    return true;
}
// A shown game button (else navigation button) of the menus and its place.
bool ButtonAt(CGameDriver& driver, bool navigation, uint32_t id, float* position)
{
    // The lambda writes shown and position through references, so the result holds only because Do
    // has run it by the time it returns.
    bool shown = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CMenus* menus = world->Menus();
            shown = ShownAt(navigation ? menus->m_pNavContainer : menus->m_pGameButtons, id, position);
        });
    return shown;
}
} // namespace

void CMiniGameRun::StartAt(CGameDriver& driver, int32_t level, uint32_t seed)
{
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    driver.Do(
        [level, seed](CHiddenObjectsWorld* world)
        {
            world->OnMenuAction(MENU_ACTION_NEW_GAME);
            // Seeding comes after the new game and before the level is selected, so random numbers
            // drawn by the new game do not shift the sequence the level starts from. A seed of 0
            // leaves the generator as it is.
            if (seed != 0)
                SeedRandom(world->m_pPrivate, seed);
            EXPECT_EQ(world->SelectLevel(level), RESULT_OK);
        });
    ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
    ASSERT_EQ(driver.Level(), level);
    ASSERT_TRUE(driver.RunUntilFaded(100));
    // One frame of play drawn.
    ASSERT_TRUE(driver.RunFrames(1));
}

void CMiniGameRun::ClickMenuItem(CGameDriver& driver, uint32_t id)
{
    float position[3] = {};
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world)
              { found = ShownAt(world->Menus()->m_pItemContainer, id, position); });
    ASSERT_TRUE(found) << "no item " << id;
    driver.Click(position[0], position[1]);
    // The two frames let the game take the click and begin a fade before the end of that fade is
    // waited for.
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_TRUE(driver.RunUntilFaded(100));
}

bool CMiniGameRun::IsGameButtonShown(CGameDriver& driver, uint32_t id)
{
    float position[3] = {};
    return ButtonAt(driver, false, id, position);
}

void CMiniGameRun::ClickGameButton(CGameDriver& driver, uint32_t id)
{
    float position[3] = {};
    ASSERT_TRUE(ButtonAt(driver, false, id, position)) << "game button " << id << " not shown";
    driver.Click(position[0], position[1]);
    // Unlike a menu item, a button gets one frame and no wait for a fade; a caller whose click
    // changes the state waits for that itself.
    ASSERT_TRUE(driver.RunFrames(1));
}

bool CMiniGameRun::IsNavButtonShown(CGameDriver& driver, uint32_t code)
{
    float position[3] = {};
    return ButtonAt(driver, true, code, position);
}

void CMiniGameRun::ClickNavButton(CGameDriver& driver, uint32_t code)
{
    float position[3] = {};
    ASSERT_TRUE(ButtonAt(driver, true, code, position)) << "navigation button " << code << " not shown";
    driver.Click(position[0], position[1]);
    ASSERT_TRUE(driver.RunFrames(1));
}

void CMiniGameRun::QuitKeepingSaves(CGameDriver& driver)
{
    ASSERT_EQ(driver.Quit(), 0);
    // An earlier kept save is removed first, since the copy has no overwrite option and would
    // throw on a file already there. Removing a folder that does not exist is no error.
    std::filesystem::remove_all(m_kept.File("save"));
    std::filesystem::copy(driver.Folder() + "/save", m_kept.File("save"),
                          std::filesystem::copy_options::recursive);
}

void CMiniGameRun::Continue(CGameDriver& driver, int32_t level)
{
    // The save has to be in place before the game starts, so the driver passed in must not be
    // running yet.
    std::filesystem::copy(m_kept.File("save"), driver.Folder() + "/save",
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_PLAY));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_CONTINUE_GAME));
    ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
    // The level comes from the save and is not selected here, so this shows that the right game
    // was continued.
    ASSERT_EQ(driver.Level(), level);
    ASSERT_TRUE(driver.RunUntilFaded(100));
    // One frame of play drawn.
    ASSERT_TRUE(driver.RunFrames(1));
}
