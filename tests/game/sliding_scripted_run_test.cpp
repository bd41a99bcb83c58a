// A scripted run of the sample's sliding puzzle: started through the flow operations, played by drags on
// the pieces the script finds on the board, saved in the middle, resumed and finished.
#include "core/stream_memory.h"
#include "game/hidden_objects_world.h"
#include "game/minigames/sliding.h"
#include "tests/game/level_world.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int32_t SLIDING_LEVEL = 4;
// The sample's pieces: the goal pair across and the upright pair in its way.
constexpr uint16_t GOAL_PAIR = 0;
constexpr uint16_t UPRIGHT_PAIR = 2;

CSliding* SlidingOf(CHiddenObjectsWorld* world)
{
    return world->m_nLevelCount > SLIDING_LEVEL ? dynamic_cast<CSliding*>(world->m_ppLevels[SLIDING_LEVEL])
                                                : nullptr;
}

// The screen centre of the piece's anchor cell, read from the board.
bool PieceAt(CGameDriver& driver, uint16_t piece, float* centre)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CSliding* level = SlidingOf(world);
            for (uint32_t cell = 0; cell < level->m_board.CellCount() && !found; ++cell)
            {
                const SlidingTile& tile = level->m_board.Tiles()[cell];
                if (tile.m_nSprite == SLIDING_FREE || tile.m_nPiece != piece)
                    continue;
                level->m_geometry.CellCentre(world->GameData(), tile.m_nAnchorColumn, tile.m_nAnchorRow,
                                             centre);
                found = true;
            }
        });
    return found;
}

// A drag of the piece by whole cells: pressed on its anchor, let go that many cells away.
void DragPiece(CGameDriver& driver, uint16_t piece, float columns, float rows)
{
    float from[3] = {};
    ASSERT_TRUE(PieceAt(driver, piece, from));
    float cell[2] = {};
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            cell[0] = SlidingOf(world)->m_geometry.m_fCellWidth;
            cell[1] = SlidingOf(world)->m_geometry.m_fCellHeight;
        });
    driver.Press(from[0], from[1]);
    driver.RunFrames(1);
    driver.Release(from[0] + columns * cell[0], from[1] + rows * cell[1]);
    driver.RunFrames(1);
}

TEST(SlidingScriptedRun, SolvedByDragsSavedResumedAndFinished)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->OnMenuAction(MENU_ACTION_NEW_GAME);
            EXPECT_EQ(world->SelectLevel(SLIDING_LEVEL), RESULT_OK);
        });
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_EQ(driver.Level(), SLIDING_LEVEL);
    ASSERT_TRUE(driver.RunUntilFaded(100));

    // The goal pair cannot pass the upright pair: a drag right leaves it where it is.
    float before[3] = {}, after[3] = {};
    ASSERT_TRUE(PieceAt(driver, GOAL_PAIR, before));
    DragPiece(driver, GOAL_PAIR, 2.0f, 0.0f);
    ASSERT_TRUE(PieceAt(driver, GOAL_PAIR, after));
    EXPECT_EQ(after[0], before[0]);

    // The upright pair moved down by one cell opens the row; then the game is saved.
    DragPiece(driver, UPRIGHT_PAIR, 0.0f, 1.0f);
    std::string snapshot;
    std::vector<uint16_t> pieces;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CSliding* level = SlidingOf(world);
            EXPECT_EQ(level->m_board.Tile(2, 3).m_nPiece, UPRIGHT_PAIR);
            for (const SlidingTile& tile : level->m_board.Tiles())
                pieces.push_back(tile.m_nSprite == SLIDING_FREE ? SLIDING_FREE : tile.m_nPiece);
            StringStream stream;
            EXPECT_EQ(level->SaveSnapshot(&stream), RESULT_OK);
            snapshot = stream.m_szBytes;
        });
    const std::string saved = testing::TempDir() + "sliding_saved.png";
    EXPECT_TRUE(driver.SaveFrame(saved));

    // Started again from its first layout, then resumed from the saved block.
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CSliding* level = SlidingOf(world);
            level->ResetTiles(false);
            CStreamMemory stream(STREAM_READ, snapshot.data(), static_cast<uint32_t>(snapshot.size()));
            ASSERT_EQ(stream.Open(), RESULT_OK);
            EXPECT_EQ(level->LoadSnapshot(&stream, 0), RESULT_OK);
            std::vector<uint16_t> resumed;
            for (const SlidingTile& tile : level->m_board.Tiles())
                resumed.push_back(tile.m_nSprite == SLIDING_FREE ? SLIDING_FREE : tile.m_nPiece);
            EXPECT_EQ(resumed, pieces);
        });

    // Now the goal pair reaches the targets; its pieces slide out and the param ends.
    DragPiece(driver, GOAL_PAIR, 2.0f, 0.0f);
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(SlidingOf(world)->m_bExitRunning, 1); });
    driver.RunFrames(10);
    const std::string leaving = testing::TempDir() + "sliding_exit.png";
    EXPECT_TRUE(driver.SaveFrame(leaving));
    EXPECT_GT(std::filesystem::file_size(leaving), 0u);
    bool solved = false;
    for (int i = 0; i < 30 && !solved; ++i)
    {
        driver.Do([&](CHiddenObjectsWorld* world) { solved = SlidingOf(world)->m_bSolved != 0; });
        driver.RunFrames(1);
    }
    EXPECT_TRUE(solved);
    // The param moves on to the next level of the adventure, or the game ends without one.
    for (int i = 0; i < 300 && driver.Level() == SLIDING_LEVEL && driver.State() == GAME_STATE_PLAYING; ++i)
        driver.RunFrames(1);
    EXPECT_TRUE(driver.Level() != SLIDING_LEVEL || driver.State() != GAME_STATE_PLAYING);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
