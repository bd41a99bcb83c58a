/*
 * Drives the whole program through a CGameDriver, with real clicks where a player would click and
 * direct calls on the world where a shortcut will do. Each step runs frames up to a fixed budget
 * and then checks the state, so a stuck game fails the test instead of hanging it. The void steps
 * stop at their first fatal failure but return normally, which is why callers wrap them in
 * ASSERT_NO_FATAL_FAILURE. The functions are static except for the pair that carries saved games
 * from one driver to the next through m_kept.
 */
#include "tests/game/minigames/minigame_run.h"

#include "core/random.h"
#include "engine3d/container.h"
#include "game/levels/level.h"
#include "game/menus/menus.h"
#include "game/menus/more_bonus_page.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/menus/menu_clicks.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace
{
// A shown game button (else navigation button) of the menus and its place.
bool ButtonAt(CGameDriver& driver, bool navigation, uint32_t id, float* x, float* y)
{
    const auto button = [navigation, id](CMenus* menus)
    {
        // Navigation codes and game button ids are searched in separate containers, so an equal
        // number in both does not clash.
        C3DContainer* root = navigation ? menus->m_pNavContainer : menus->m_pGameButtons;
        return root != nullptr ? root->FindById(id) : nullptr;
    };
    return MenuPlace(driver, button, x, y);
}

bool ButtonShown(CGameDriver& driver, bool navigation, uint32_t id)
{
    float x = 0.0f, y = 0.0f;
    return ButtonAt(driver, navigation, id, &x, &y);
}

// A click on the shown button, then a frame.
void ClickButton(CGameDriver& driver, bool navigation, uint32_t id)
{
    float x = 0.0f, y = 0.0f;
    // Leaves before the click when the button has no place; otherwise the click would land at 0,
    // 0.
    ASSERT_TRUE(ButtonAt(driver, navigation, id, &x, &y))
        << (navigation ? "navigation" : "game") << " button " << id << " not shown";
    driver.Click(x, y);
    ASSERT_TRUE(driver.RunFrames(1));
}
} // namespace

void CMiniGameRun::StartAt(CGameDriver& driver, int32_t level, uint32_t seed)
{
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    driver.Do(
        [level, seed](CHiddenObjectsWorld* world)
        {
            // The order matters: the seed is set after the new game has begun and before the level
            // is selected, so random draws from SelectLevel on do not depend on what came before.
            world->OnMenuAction(MENU_ACTION_NEW_GAME);
            if (seed != 0)
                SeedRandom(world->m_pPrivate, seed);
            // An ASSERT here would leave only the lambda, so a failure is recorded and the level
            // check below ends the run.
            EXPECT_EQ(world->SelectLevel(level), RESULT_OK);
        });
    ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
    ASSERT_EQ(driver.Level(), level);
    ASSERT_TRUE(driver.RunUntilFaded(100));
    // One frame of play drawn.
    ASSERT_TRUE(driver.RunFrames(1));
}

void CMiniGameRun::StartBonus(CGameDriver& driver, int32_t level)
{
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    // The bonus games are offered once a game was completed.
    driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_aProfiles[0].m_bCompleted = 1; });
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(::ClickMenuItem(driver, MENU_ID_PLAY));
    ASSERT_NO_FATAL_FAILURE(::ClickMenuItem(driver, MENU_ID_MORE_BONUS));
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_MORE_BONUS, 100)) << "state " << driver.State();
    ASSERT_TRUE(driver.RunUntilFaded(100));
    float picture[3] = {};
    ASSERT_TRUE(BonusPicture(driver, level, picture));
    driver.Click(picture[0], picture[1]);
    ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
    // Catches a click that opened another picture's level.
    ASSERT_EQ(driver.Level(), level);
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_nPlayMode, PLAY_MODE_BONUS); });
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_TRUE(driver.RunFrames(1));
}

bool CMiniGameRun::BonusPicture(CGameDriver& driver, int32_t level, float* position)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CMoreBonus* page = world->m_pMoreBonus;
            // Without a page or grid the search ends with found still false and position
            // unwritten.
            if (page == nullptr || page->m_pGridContainer == nullptr)
                return;
            for (uint32_t i = 0; i < page->m_nItemCount && !found; ++i)
            {
                const MoreBonusItem* item = static_cast<const MoreBonusItem*>(page->GetItem(i));
                // Item and cell are paired by index: if item 2 holds level 10, the picture of
                // level 10 is the cell with id 2.
                C3DContainer* cell = page->m_pGridContainer->FindById(i);
                // A hidden cell is passed over like a missing one, since a player could not click
                // it.
                if (item == nullptr || item->m_nLevel != static_cast<uint32_t>(level) || cell == nullptr ||
                    !cell->IsVisible())
                    continue;
                cell->GetWorldPosition(position);
                found = true;
            }
        });
    return found;
}

bool CMiniGameRun::IsGameButtonShown(CGameDriver& driver, uint32_t id)
{
    return ButtonShown(driver, false, id);
}

void CMiniGameRun::ClickGameButton(CGameDriver& driver, uint32_t id)
{
    ClickButton(driver, false, id);
}

bool CMiniGameRun::IsNavButtonShown(CGameDriver& driver, uint32_t code)
{
    return ButtonShown(driver, true, code);
}

void CMiniGameRun::ClickNavButton(CGameDriver& driver, uint32_t code)
{
    ClickButton(driver, true, code);
}

void CMiniGameRun::QuitKeepingSaves(CGameDriver& driver)
{
    // Quitting comes first because it writes the saves that are copied next.
    ASSERT_EQ(driver.Quit(), 0);
    // Clears what an earlier call kept: the recursive copy does not overwrite, so it would throw
    // on a file already there.
    std::filesystem::remove_all(m_kept.File("save"));
    std::filesystem::copy(driver.Folder() + "/save", m_kept.File("save"),
                          std::filesystem::copy_options::recursive);
}

void CMiniGameRun::Continue(CGameDriver& driver, int32_t level)
{
    // Must precede Start so that the program finds the saves. It throws if nothing was kept by
    // this object or if the driver's folder already holds the same files, so use a fresh driver.
    std::filesystem::copy(m_kept.File("save"), driver.Folder() + "/save",
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(::ClickMenuItem(driver, MENU_ID_PLAY));
    ASSERT_NO_FATAL_FAILURE(::ClickMenuItem(driver, MENU_ID_CONTINUE_GAME));
    ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
    ASSERT_EQ(driver.Level(), level);
    ASSERT_TRUE(driver.RunUntilFaded(100));
    // One frame of play drawn.
    ASSERT_TRUE(driver.RunFrames(1));
}

bool CMiniGameRun::RunUntilMatch3Rests(CGameDriver& driver, int32_t level)
{
    // The board is examined before a frame runs, so one already at rest returns at once.
    for (int i = 0; i < 400; ++i)
    {
        bool resting = false;
        driver.Do([&](CHiddenObjectsWorld* world) { resting = Match3Resting(world, level); });
        // A message is read on even over a resting board; rest counts only while the level is
        // playing.
        if (driver.State() == GAME_STATE_LEVEL_MESSAGE)
            driver.ReadOn();
        else if (resting && driver.State() == GAME_STATE_PLAYING)
            return true;
        if (!driver.RunFrames(1))
            return false;
    }
    return false;
}

void CMiniGameRun::LeaveByArrow(CGameDriver& driver, int32_t level)
{
    bool done = false;
    for (int i = 0; i < 400 && !done; ++i)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        driver.Do([&](CHiddenObjectsWorld* world)
                  { done = LevelOf<CLevel>(world, level)->m_nState == LEVEL_STATE_DONE; });
    }
    ASSERT_TRUE(done) << "the level is not done";
    // A done level stays current until its arrow is clicked.
    ASSERT_EQ(driver.Level(), level);
    ScreenPoint arrow;
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world) { found = ForwardArrow(world, &arrow); });
    ASSERT_TRUE(found) << "no arrow leads on";
    driver.Click(arrow.x, arrow.y);
    // Loading is awaited first, since RunToPlaying alone could be satisfied by the old level still
    // in play.
    ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_LEVEL_LOADING, 200)) << "state " << driver.State();
    ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
    // Checks only that the level changed; callers compare the exact number.
    ASSERT_NE(driver.Level(), level);
}
