// The sample's match-three level once its goal is reached: the level is done, the board stays but takes no
// more moves, the game buttons give way to the arrow in the corner, and a click on the arrow leads on to
// the sliding puzzle.
#include "game/minigames/match3.h"
#include "game/minigames/minigame_buttons.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{
constexpr int32_t MATCH3_LEVEL = 3;
constexpr int32_t SLIDING_LEVEL = 4;

CMatch3* Match3Of(CHiddenObjectsWorld* world)
{
    return LevelOf<CMatch3>(world, MATCH3_LEVEL);
}

std::array<int, 3> Pixel(CGameDriver& driver, const ScreenPoint& at)
{
    const auto pixel = driver.ReadFrame().At(static_cast<int>(at.x), static_cast<int>(at.y));
    return pixel ? std::array<int, 3>{(*pixel)[0], (*pixel)[1], (*pixel)[2]} : std::array<int, 3>{-1, -1, -1};
}

TEST(Match3DoneRun, TheDoneBoardTakesNoMoveAndItsArrowLeadsOn)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, MATCH3_LEVEL));
    ASSERT_TRUE(CMiniGameRun::RunUntilMatch3Rests(driver, MATCH3_LEVEL));
    ScreenPoint arrow;
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world) { found = ForwardArrow(world, &arrow); });
    ASSERT_TRUE(found);
    // A point of the arrow's gold disc, below the white arrow.
    const ScreenPoint disc = {arrow.x, arrow.y + 24.0f};
    const std::array<int, 3> inPlay = Pixel(driver, disc);

    // The skip button reaches the goal; the gains land and the level is done.
    driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_fSkipCharge = 1.0f; });
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_SKIP));
    bool done = false;
    for (int i = 0; i < 300 && !done; ++i)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        driver.Do([&done](CHiddenObjectsWorld* world)
                  { done = Match3Of(world)->m_nState == LEVEL_STATE_DONE; });
    }
    ASSERT_TRUE(done);
    ASSERT_TRUE(driver.RunFrames(2));
    EXPECT_EQ(driver.Level(), MATCH3_LEVEL);
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    for (uint32_t id : {MINIGAME_BUTTON_RESET, MINIGAME_BUTTON_SOLVE_CHARGING, MINIGAME_BUTTON_SWAP_CHOSEN})
        EXPECT_FALSE(CMiniGameRun::IsGameButtonShown(driver, id)) << id;
    const std::array<int, 3> gold = Pixel(driver, disc);
    EXPECT_NE(gold, inPlay);
    EXPECT_GT(gold[0], 180);
    EXPECT_GT(gold[0], gold[2] + 80);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("match3") + "match3_done_arrow.png"));

    // Clicks on two neighbouring pieces neither choose nor swap them.
    std::vector<uint16_t> kinds;
    float a[3] = {}, b[3] = {};
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            kinds = Match3Kinds(world, MATCH3_LEVEL);
            Match3Of(world)->CellCentre(3, 3, a);
            Match3Of(world)->CellCentre(4, 3, b);
        });
    driver.Click(a[0], a[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Do([](CHiddenObjectsWorld* world)
              { EXPECT_EQ(Match3Of(world)->m_nSelectedCell, MATCH3_NO_CELL); });
    driver.Click(b[0], b[1]);
    ASSERT_TRUE(driver.RunFrames(5));
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(Match3Of(world)->m_nPhase, MATCH3_PHASE_IDLE);
            EXPECT_EQ(Match3Kinds(world, MATCH3_LEVEL), kinds);
        });

    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::LeaveByArrow(driver, MATCH3_LEVEL));
    EXPECT_EQ(driver.Level(), SLIDING_LEVEL);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
