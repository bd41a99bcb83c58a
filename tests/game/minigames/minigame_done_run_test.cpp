// The sample's match-three level and jigsaw once finished: the level is done, its board stays but takes no
// more moves, the game buttons give way to the arrow in the corner, and a click on the arrow leads on to
// the next level of the adventure.
#include "game/minigames/jigsaw_level.h"
#include "game/minigames/match3.h"
#include "game/minigames/minigame_buttons.h"
#include "game/widgets/dialog_code.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/jigsaw_drive.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace
{
constexpr int32_t MATCH3_LEVEL = 3;
constexpr int32_t JIGSAW_LEVEL = 6;

using Rgb = std::array<int, 3>;

Rgb Pixel(CGameDriver& driver, const ScreenPoint& at)
{
    const auto pixel = driver.ReadFrame().At(static_cast<int>(at.x), static_cast<int>(at.y));
    return pixel ? Rgb{(*pixel)[0], (*pixel)[1], (*pixel)[2]} : Rgb{-1, -1, -1};
}

// A point of the arrow's gold disc, below its white arrow.
ScreenPoint ArrowDisc(CGameDriver& driver)
{
    ScreenPoint arrow;
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world) { found = ForwardArrow(world, &arrow); });
    EXPECT_TRUE(found);
    return {arrow.x, arrow.y + 24.0f};
}

// The skip button, charged, clicked.
void Skip(CGameDriver& driver)
{
    driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_fSkipCharge = 1.0f; });
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_SKIP));
}

// Frames until the level is done; then it is still played, without its game buttons, and the arrow's
// disc is drawn where the play showed something else.
void ExpectDoneWithArrow(CGameDriver& driver, int32_t level, const Rgb& inPlay, const std::string& picture)
{
    bool done = false;
    for (int i = 0; i < 300 && !done; ++i)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        driver.Do([&](CHiddenObjectsWorld* world)
                  { done = LevelOf<CLevel>(world, level)->m_nState == LEVEL_STATE_DONE; });
    }
    ASSERT_TRUE(done);
    ASSERT_TRUE(driver.RunUntilFaded(100));
    // The sparks of the skip button's burst die out.
    ASSERT_TRUE(driver.RunFrames(70));
    EXPECT_EQ(driver.Level(), level);
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    for (uint32_t id : {MINIGAME_BUTTON_RESET, MINIGAME_BUTTON_SOLVE_CHARGING, MINIGAME_BUTTON_SKIP_CHARGING})
        EXPECT_FALSE(CMiniGameRun::IsGameButtonShown(driver, id)) << id;
    const Rgb gold = Pixel(driver, ArrowDisc(driver));
    EXPECT_NE(gold, inPlay);
    EXPECT_GT(gold[0], 180);
    EXPECT_GT(gold[0], gold[2] + 80);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("minigame_done") + picture));
}

TEST(MiniGameDoneRun, TheDoneMatch3BoardTakesNoMoveAndItsArrowLeadsOn)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, MATCH3_LEVEL));
    ASSERT_TRUE(CMiniGameRun::RunUntilMatch3Rests(driver, MATCH3_LEVEL));
    const Rgb inPlay = Pixel(driver, ArrowDisc(driver));
    // The skip button reaches the goal; the gains land and the level is done.
    ASSERT_NO_FATAL_FAILURE(Skip(driver));
    ASSERT_NO_FATAL_FAILURE(ExpectDoneWithArrow(driver, MATCH3_LEVEL, inPlay, "match3_done.png"));

    // Clicks on two neighbouring pieces neither choose nor swap them.
    CMatch3* level = nullptr;
    std::vector<uint16_t> kinds;
    float a[3] = {}, b[3] = {};
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            level = LevelOf<CMatch3>(world, MATCH3_LEVEL);
            kinds = Match3Kinds(world, MATCH3_LEVEL);
            level->CellCentre(3, 3, a);
            level->CellCentre(4, 3, b);
        });
    driver.Click(a[0], a[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Do([level](CHiddenObjectsWorld*) { EXPECT_EQ(level->m_nSelectedCell, MATCH3_NO_CELL); });
    driver.Click(b[0], b[1]);
    ASSERT_TRUE(driver.RunFrames(5));
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_IDLE);
            EXPECT_EQ(Match3Kinds(world, MATCH3_LEVEL), kinds);
        });

    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::LeaveByArrow(driver, MATCH3_LEVEL));
    EXPECT_EQ(driver.Level(), MATCH3_LEVEL + 1);
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(MiniGameDoneRun, TheDoneJigsawTakesNoSwapAndItsArrowLeadsOn)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, JIGSAW_LEVEL));
    const Rgb inPlay = Pixel(driver, ArrowDisc(driver));
    // The skip button lays every piece home; the done screen shows the picture and leads back to the level.
    ASSERT_NO_FATAL_FAILURE(Skip(driver));
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_MINIGAME_DONE, 100)) << "state " << driver.State();
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(driver, DIALOG_CODE_NEXT_EX));
    ASSERT_NO_FATAL_FAILURE(ExpectDoneWithArrow(driver, JIGSAW_LEVEL, inPlay, "jigsaw_done.png"));

    // Clicks on two pieces neither choose nor swap them: the picture stays whole.
    ASSERT_NO_FATAL_FAILURE(ClickJigsawCell(driver, JIGSAW_LEVEL, 0));
    EXPECT_EQ(JigsawBoardAt(driver, JIGSAW_LEVEL).m_nSelectedCell, JIGSAW_NO_SELECTION);
    ASSERT_NO_FATAL_FAILURE(ClickJigsawCell(driver, JIGSAW_LEVEL, 1));
    EXPECT_TRUE(JigsawBoardAt(driver, JIGSAW_LEVEL).IsSolved());

    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::LeaveByArrow(driver, JIGSAW_LEVEL));
    EXPECT_EQ(driver.Level(), JIGSAW_LEVEL + 1);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
