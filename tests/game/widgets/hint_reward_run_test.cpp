// A scripted run of a new game's hints as a player meets them: the dial starts below its most, so the
// sliding puzzle of the adventure, solved by drags, adds its hint to the count.
#include "game/minigames/sliding.h"
#include "game/widgets/hint.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr int32_t kSlidingLevel = 4;

uint16_t HintsLeft(CGameDriver& driver)
{
    uint16_t count = 0;
    driver.Do([&count](CHiddenObjectsWorld* world) { count = world->Hint()->m_nCount; });
    return count;
}

// A drag of the piece by whole cells: pressed on its anchor, let go that many cells away.
void DragPiece(CGameDriver& driver, const SlidingMove& move)
{
    float from[3] = {}, cell[2] = {};
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world)
              { found = SlidingPieceAt(world, kSlidingLevel, move.piece, from, cell); });
    ASSERT_TRUE(found) << "piece " << move.piece;
    driver.Press(from[0], from[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Release(from[0] + static_cast<float>(move.columns) * cell[0],
                   from[1] + static_cast<float>(move.rows) * cell[1]);
    ASSERT_TRUE(driver.RunFrames(1));
}
} // namespace

TEST(HintRewardRun, ANewGameStartsBelowTheMostHintsSoASolvedPuzzleAddsOne)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kSlidingLevel));
    uint16_t most = 0;
    driver.Do(
        [&most](CHiddenObjectsWorld* world)
        {
            const CHint* hint = world->Hint();
            EXPECT_EQ(hint->m_nCount, hint->m_nStartCount);
            most = hint->m_nMaxCount;
        });
    const uint16_t start = HintsLeft(driver);
    ASSERT_LT(start, most);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("hint_reward") + "puzzle_started.png"));

    std::vector<SlidingMove> moves;
    driver.Do([&moves](CHiddenObjectsWorld* world) { moves = SolveSlidingLevel(world, kSlidingLevel); });
    ASSERT_FALSE(moves.empty());
    for (const SlidingMove& move : moves)
        ASSERT_NO_FATAL_FAILURE(DragPiece(driver, move));
    bool solved = false;
    for (int i = 0; i < 60 && !solved; ++i)
    {
        driver.Do([&solved](CHiddenObjectsWorld* world)
                  { solved = LevelOf<CSliding>(world, kSlidingLevel)->m_bSolved != 0; });
        ASSERT_TRUE(driver.RunFrames(1));
    }
    ASSERT_TRUE(solved);
    EXPECT_EQ(HintsLeft(driver), start + 1);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("hint_reward") + "puzzle_solved.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
