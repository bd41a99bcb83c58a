// The first scripted run of the whole game: the logos, the title, the main menu, a level started through
// the flow operations, the pause on focus loss and back, and the quit.
#include "engine3d/engine.h"
#include "game/hidden_objects_world.h"
#include "present/managed_object3d.h"
#include "render_gl/engine_gl.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{
// The states seen frame by frame until the state is reached.
std::vector<GameState> StatesUntil(CGameDriver& driver, GameState state, int limit)
{
    std::vector<GameState> seen = {driver.State()};
    for (int i = 0; i < limit && driver.State() != state; ++i)
    {
        if (!driver.RunFrames(1))
            break;
        if (seen.back() != driver.State())
            seen.push_back(driver.State());
    }
    return seen;
}

TEST(WorldScriptedRun, LogosTitleMenuLevelPauseAndQuit)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());

    // The built-in keys name logos 2 to 4: the first frame showed logo 2. The title follows through its
    // loading and its two moves.
    const std::vector<GameState> start = {
        GAME_STATE_LOGO_3,        GAME_STATE_LOGO_4,      GAME_STATE_TITLE_LOADING, GAME_STATE_TITLE_PREPARE,
        GAME_STATE_TITLE_ZOOM_IN, GAME_STATE_TITLE_SLIDE, GAME_STATE_MAIN_MENU};
    EXPECT_EQ(StatesUntil(driver, GAME_STATE_MAIN_MENU, 200), start);
    const std::string menuFrame = testing::TempDir() + "world_main_menu.png";
    EXPECT_TRUE(driver.SaveFrame(menuFrame));
    EXPECT_GT(std::filesystem::file_size(menuFrame), 0u);

    // The menu's new-game action chooses the play mode. Its default profile needs the widgets whose
    // state a saved game holds (hint, toolbar, clock), which are not made yet: the first level is then
    // selected on its own, and the loading states start it.
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->OnMenuAction(MENU_ACTION_NEW_GAME);
            EXPECT_EQ(world->GameData()->m_nPlayMode, PLAY_MODE_NORMAL);
            EXPECT_EQ(world->SelectLevel(0), RESULT_OK);
        });
    EXPECT_EQ(driver.Level(), -1);
    const std::vector<GameState> level = {GAME_STATE_MAIN_MENU, GAME_STATE_LEVEL_LOADING,
                                          GAME_STATE_LEVEL_START, GAME_STATE_PLAYING};
    EXPECT_EQ(StatesUntil(driver, GAME_STATE_PLAYING, 200), level);
    EXPECT_EQ(driver.Level(), 0);
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->GameData()->m_nPlayMode, PLAY_MODE_NORMAL);
            EXPECT_EQ(world->m_nNextLevel, -1);
            EXPECT_TRUE(world->m_ppLevels[0]->m_bVisible);
        });

    // Losing the focus while playing asks for the pause menu; the pause menu resumes the game.
    EXPECT_TRUE(driver.RunUntilFaded(100));
    driver.SetFocused(false);
    EXPECT_TRUE(driver.RunFrames(3));
    EXPECT_EQ(driver.State(), GAME_STATE_PAUSE_MENU);
    const std::string pauseFrame = testing::TempDir() + "world_pause.png";
    EXPECT_TRUE(driver.SaveFrame(pauseFrame));
    driver.SetFocused(true);
    EXPECT_TRUE(driver.RunFrames(2));
    EXPECT_EQ(driver.State(), GAME_STATE_PAUSE_MENU);
    driver.Do([](CHiddenObjectsWorld* world) { world->ResumeGame(); });
    EXPECT_TRUE(driver.RunFrames(1));
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    const std::string sheet = testing::TempDir() + "world_contact_sheet.png";
    EXPECT_TRUE(driver.SaveContactSheet(sheet, 2));
    EXPECT_GT(std::filesystem::file_size(sheet), 0u);

    EXPECT_EQ(driver.Quit(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
}
TEST(WorldScriptedRun, TheOpenGLRendererChosenAtTheStartRunsTheGame)
{
    CGameDriver driver;
    driver.m_bOpenGL = true;
    ASSERT_TRUE(driver.Start());
    driver.Do([](CHiddenObjectsWorld* world)
              { EXPECT_NE(dynamic_cast<C3DEngineOpenGL12*>(WorldEngine(world->m_pPrivate)), nullptr); });
    EXPECT_TRUE(driver.RunUntil(GAME_STATE_MAIN_MENU, 200));
    EXPECT_EQ(driver.Quit(), 0);
    EXPECT_TRUE(driver.Boxes().empty());
}
} // namespace
