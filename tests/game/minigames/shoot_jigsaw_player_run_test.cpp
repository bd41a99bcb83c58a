// The shoot level and the jigsaw of the sample game played the way that does not win: the moths left
// to fly off until the gallery starts again, the reset buttons, a jigsaw piece chosen and let go, and
// the jigsaw's skip button.
#include "game/minigames/jigsaw_level.h"
#include "game/minigames/minigame_buttons.h"
#include "game/minigames/shoot_level.h"
#include "game/widgets/dialog_code.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/gallery_run.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kShootLevel = GALLERY_LEVEL;
constexpr int32_t kJigsawLevel = 6;

std::string Output(const std::string& name)
{
    return TestOutputFolder("shoot") + name;
}

CShoot* Shoot(CHiddenObjectsWorld* world)
{
    return LevelOf<CShoot>(world, kShootLevel);
}

// Frames with no shot until the score is back at 0 after it fell to the low; the lowest score seen, or 1
// when it never came back.
int32_t LetThemEscape(CGameDriver& driver, int32_t low)
{
    int32_t lowest = 0;
    for (int frame = 0; frame < 6000; ++frame)
    {
        const int32_t score = GalleryScore(driver);
        lowest = std::min(lowest, score);
        if (lowest <= low && score == 0)
            return lowest;
        driver.ReadOn();
        if (!driver.RunFrames(1))
            break;
    }
    return 1;
}

TEST(ShootJigsawPlayerRun, TheMothsLeftToEscapeStartTheGalleryAgainAndTheResetButtonDoesToo)
{
    // Frames of two ticks: the moths come and go twice as fast.
    CGameDriver driver(2.0);
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kShootLevel));
    const int32_t fail = GalleryFailScore(driver);
    ASSERT_LT(fail, 0);

    // Each moth that flies off takes a point; near the fail score the picture is saved.
    ASSERT_TRUE(LetPestsEscapeTo(driver, fail + 3));
    EXPECT_TRUE(driver.SaveFrame(Output("shoot_before_fail.png")));
    // The escapes reach the fail score: the gallery starts again from 0, in the same param.
    EXPECT_LE(LetThemEscape(driver, fail + 1), fail + 1);
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(Shoot(world)->m_nCurrentParam, 0u);
            EXPECT_FALSE(Shoot(world)->m_Gallery.m_bGoalReached);
        });
    EXPECT_EQ(driver.Level(), kShootLevel);

    // Down again by a few escapes, then the reset button: back to 0.
    ASSERT_TRUE(LetPestsEscapeTo(driver, -2));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_RESET));
    EXPECT_EQ(GalleryScore(driver), 0);
    EXPECT_TRUE(driver.SaveFrame(Output("shoot_reset.png")));
    EXPECT_EQ(driver.Quit(), 0);
}

std::vector<uint16_t> Pieces(CGameDriver& driver)
{
    std::vector<uint16_t> pieces;
    driver.Do(
        [&pieces](CHiddenObjectsWorld* world)
        {
            for (const JigsawCell& cell : LevelOf<CJigsaw>(world, kJigsawLevel)->m_Board.m_aCells)
                pieces.push_back(cell.m_nPiece);
        });
    return pieces;
}

TEST(ShootJigsawPlayerRun, AJigsawPieceChosenTwiceIsLetGoThenTheResetAndSkipButtons)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kJigsawLevel));
    float centre[3] = {};
    driver.Do([&centre](CHiddenObjectsWorld* world)
              { LevelOf<CJigsaw>(world, kJigsawLevel)->CellCentre(2, 1, centre); });
    const auto selected = [&driver]
    {
        uint16_t cell = 0;
        driver.Do([&cell](CHiddenObjectsWorld* world)
                  { cell = LevelOf<CJigsaw>(world, kJigsawLevel)->m_Board.m_nSelectedCell; });
        return cell;
    };
    driver.Click(centre[0], centre[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_EQ(selected(), 1u * 5u + 2u);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("jigsaw") + "jigsaw_chosen.png"));
    driver.Click(centre[0], centre[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_EQ(selected(), JIGSAW_NO_SELECTION);

    // The reset button deals the pieces again, still unsolved.
    const std::vector<uint16_t> dealt = Pieces(driver);
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_RESET));
    ASSERT_TRUE(driver.RunFrames(2));
    EXPECT_NE(Pieces(driver), dealt);
    driver.Do([](CHiddenObjectsWorld* world)
              { EXPECT_FALSE(LevelOf<CJigsaw>(world, kJigsawLevel)->IsSolved()); });

    // The skip button, once charged, lays every piece home; past the done screen the arrow leads on to the
    // cellar.
    driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_fSkipCharge = 1.0f; });
    ASSERT_TRUE(driver.RunFrames(2));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_SKIP));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            CJigsaw* jigsaw = LevelOf<CJigsaw>(world, kJigsawLevel);
            EXPECT_TRUE(jigsaw->m_Board.IsSolved());
            EXPECT_EQ(jigsaw->m_bSolved, 1);
        });
    ASSERT_TRUE(driver.RunFrames(5));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("jigsaw") + "jigsaw_skipped.png"));
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_MINIGAME_DONE, 100)) << "state " << driver.State();
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(driver, DIALOG_CODE_NEXT_EX));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::LeaveByArrow(driver, kJigsawLevel));
    EXPECT_EQ(driver.Level(), kJigsawLevel + 1);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
