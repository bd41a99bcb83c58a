// A scripted run of the sample's match-three level: started through the flow operations, played by clicks
// on the board the script reads, saved in the middle, resumed from the profile and finished.
#include "core/random.h"
#include "core/stream_memory.h"
#include "core/world_private.h"
#include "game/hidden_objects_world.h"
#include "game/minigames/match3.h"
#include "tests/game/level_world.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace
{
constexpr int32_t MATCH3_LEVEL = 3;

CMatch3* Match3Of(CHiddenObjectsWorld* world)
{
    return world->m_nLevelCount > MATCH3_LEVEL ? dynamic_cast<CMatch3*>(world->m_ppLevels[MATCH3_LEVEL])
                                               : nullptr;
}

struct Move
{
    float from[3];
    float to[3];
};

// The first swap of neighbours that the rules accept, as the two cells' centres on the screen.
bool FindSwap(CMatch3* level, Move* move)
{
    const CMatch3Board& board = level->m_board;
    for (uint32_t a = 0; a < board.CellCount(); ++a)
        for (uint32_t b : {a + 1, a + board.Width()})
        {
            if (b >= board.CellCount() || !board.AreNeighbours(a, b) || !board.IsSwapValid(a, b))
                continue;
            level->CellCentre(static_cast<int32_t>(a % board.Width()),
                              static_cast<int32_t>(a / board.Width()), move->from);
            level->CellCentre(static_cast<int32_t>(b % board.Width()),
                              static_cast<int32_t>(b / board.Width()), move->to);
            return true;
        }
    return false;
}

// Frames until the board rests (or the param has moved on).
bool RunUntilIdle(CGameDriver& driver, int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        bool idle = false;
        driver.Do(
            [&idle](CHiddenObjectsWorld* world)
            {
                CMatch3* level = Match3Of(world);
                idle = level == nullptr || world->m_nCurrentLevel != MATCH3_LEVEL ||
                       (level->m_nPhase == MATCH3_PHASE_IDLE && level->m_bResetPending == 0);
            });
        if (idle)
            return true;
        if (!driver.RunFrames(1))
            return false;
    }
    return false;
}

// Saves the game: the profile file when the world has every widget whose state it holds, else the
// current level's snapshot, the block that the profile file carries for it.
bool SaveGame(CHiddenObjectsWorld* world, std::string* snapshot)
{
    const HiddenObjectsGameData* data = world->GameData();
    if (world->m_pHint != nullptr && world->m_pToolbar != nullptr && world->m_pGameTimer != nullptr &&
        world->m_pPopupWaiting != nullptr && world->m_pPopupIngame != nullptr)
        return world->OnSaveProfile(data->m_nPlayMode, data->m_nProfileSlot) == RESULT_OK;
    StringStream stream;
    const bool saved = world->CurrentLevel()->SaveSnapshot(&stream) == RESULT_OK;
    *snapshot = stream.m_szBytes;
    return saved;
}

bool ResumeGame(CHiddenObjectsWorld* world, const std::string& snapshot)
{
    const HiddenObjectsGameData* data = world->GameData();
    if (snapshot.empty())
        return world->OnLoadProfile(data->m_nPlayMode, data->m_nProfileSlot, 1) == RESULT_OK;
    CStreamMemory stream(STREAM_READ, snapshot.data(), static_cast<uint32_t>(snapshot.size()));
    return stream.Open() == RESULT_OK && world->CurrentLevel()->LoadSnapshot(&stream, 0) == RESULT_OK;
}

// Reads the board, plays one accepted swap by two clicks and lets it resolve; false when none is left.
bool PlaySwap(CGameDriver& driver)
{
    Move move{};
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world) { found = FindSwap(Match3Of(world), &move); });
    if (!found)
        return false;
    driver.Click(move.from[0], move.from[1]);
    driver.RunFrames(1);
    driver.Click(move.to[0], move.to[1]);
    driver.RunFrames(1);
    return RunUntilIdle(driver, 300);
}

TEST(Match3ScriptedRun, SolvedByClicksSavedResumedAndFinished)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->OnMenuAction(MENU_ACTION_NEW_GAME);
            // The deals take their seeds through the world's generator: a fixed seed fixes the boards.
            SeedRandom(world->m_pPrivate, 20261219);
            EXPECT_EQ(world->SelectLevel(MATCH3_LEVEL), RESULT_OK);
        });
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_EQ(driver.Level(), MATCH3_LEVEL);
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_TRUE(RunUntilIdle(driver, 300));

    // One swap played, then the game saved in the middle of the param.
    ASSERT_TRUE(PlaySwap(driver));
    std::vector<uint16_t> kinds;
    int32_t score = 0;
    std::string snapshot;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CMatch3* level = Match3Of(world);
            // Gains on their way are not saved: let them land first.
            for (int i = 0; i < 100 && !level->m_score.Gains().empty(); ++i)
                level->CheckCompletion();
            score = level->m_score.Score();
            for (uint32_t i = 0; i < level->m_board.CellCount(); ++i)
                kinds.push_back(level->m_board.Cell(i).m_nKind);
            EXPECT_TRUE(SaveGame(world, &snapshot));
        });
    EXPECT_GT(score, 0);
    const std::string saved = testing::TempDir() + "match3_saved.png";
    EXPECT_TRUE(driver.SaveFrame(saved));

    // The board is dealt anew (the reset button's work), then the saved game is read back.
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CMatch3* level = Match3Of(world);
            level->ResetBoard(true);
            EXPECT_TRUE(ResumeGame(world, snapshot));
            EXPECT_EQ(level->m_score.Score(), score);
            std::vector<uint16_t> resumed;
            for (uint32_t i = 0; i < level->m_board.CellCount(); ++i)
                resumed.push_back(level->m_board.Cell(i).m_nKind);
            EXPECT_EQ(resumed, kinds);
        });

    ASSERT_TRUE(RunUntilIdle(driver, 300));
    // Played on until the goal ends the param and the adventure goes on with the next level.
    for (int swap = 0; swap < 20 && driver.Level() == MATCH3_LEVEL; ++swap)
    {
        bool reached = false;
        driver.Do([&](CHiddenObjectsWorld* world) { reached = Match3Of(world)->m_score.IsGoalReached(); });
        if (reached)
            break;
        ASSERT_TRUE(PlaySwap(driver)) << swap;
    }
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_TRUE(Match3Of(world)->m_score.IsGoalReached());
            EXPECT_EQ(Match3Of(world)->m_score.Score(),
                      Match3Of(world)->CurrentMatch3Param()->m_tail.m_nGoal);
        });
    const std::string done = testing::TempDir() + "match3_done.png";
    EXPECT_TRUE(driver.SaveFrame(done));
    EXPECT_GT(std::filesystem::file_size(done), 0u);
    ASSERT_TRUE(driver.RunToPlaying(300));
    for (int i = 0; i < 300 && driver.Level() == MATCH3_LEVEL; ++i)
        driver.RunFrames(1);
    EXPECT_EQ(driver.Level(), MATCH3_LEVEL + 1);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
