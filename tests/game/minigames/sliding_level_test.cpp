#include "game/minigames/sliding.h"
#include "tests/game/levels/level_world.h"
#include "tests/game/minigames/sliding_puzzle.h"
#include "tools/file_writers/minigame_record_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
constexpr float CELL = 50.0f;
constexpr float ORIGIN = 200.0f;
constexpr uint16_t MOVE_SOUND = 0, SOLVED_SOUND = 1;

// The small puzzle with its exits, sounds and hint reward.
SlidingParamInput Param()
{
    SlidingParamInput p = SmallSlidingPuzzle();
    p.exits[0] = p.exits[1] = 4;
    p.moveSound = MOVE_SOUND;
    p.solvedSound = SOLVED_SOUND;
    p.hintReward = 2;
    return p;
}

class SlidingLevelTest : public LevelWorldTest
{
protected:
    CSliding* AddSliding(const SlidingParamInput& param)
    {
        auto level = std::make_unique<CSliding>(m_world.m_pPrivate, static_cast<uint16_t>(m_levels.size()));
        CSliding* raw = level.get();
        m_elements.push_back(std::move(level));
        m_levels.push_back(raw);
        m_world.m_ppLevels = m_levels.data();
        m_world.m_nLevelCount = static_cast<uint32_t>(m_levels.size());
        const std::string body =
            BuildLevelRecord(LevelRecord(2, 11)) + BuildSlidingLevelTail(0, 1) + BuildSlidingParamTail(param);
        EXPECT_EQ(RESULT_OK, LoadRecord(raw, body));
        // No engine: the board objects cannot be built, the geometry is set as the build sets it.
        raw->Activate(LEVEL_STATE_NOT_STARTED);
        raw->m_geometry = {CELL, CELL, ORIGIN, ORIGIN, param.columns, param.rows};
        return raw;
    }

    static float X(float column) { return ORIGIN + CELL * column + CELL / 2.0f; }
    static float Y(float row) { return ORIGIN + CELL * row + CELL / 2.0f; }

    static void Drag(CSliding* level, float column, float row, float dx, float dy)
    {
        level->OnPointerDown(X(column), Y(row));
        level->OnPointerMove(X(column + dx / 2.0f), Y(row + dy / 2.0f), nullptr);
        level->OnPointerMove(X(column + dx), Y(row + dy), nullptr);
        level->OnPointerUp(X(column + dx), Y(row + dy));
    }
};

TEST_F(SlidingLevelTest, DragsMoveWholePiecesByTheCellsPassedWithinTheirRange)
{
    UseSounds(2);
    CSliding* level = AddSliding(Param());
    // The pair moves along its row only: a drag down leaves it.
    Drag(level, 0, 1, 0, -1);
    EXPECT_EQ(level->m_board.Tile(0, 1).m_nPiece, 0);
    EXPECT_EQ(Sound(MOVE_SOUND)->m_nPlays, 1u); // a pressed piece always sounds
    // 1.5 cells move it one; the cells it left are free.
    Drag(level, 0, 1, 1.5f, 0);
    EXPECT_TRUE(level->m_board.IsFree(4));
    EXPECT_EQ(level->m_board.Tile(1, 1).m_nAnchorColumn, 1);
    EXPECT_EQ(level->m_board.Tile(2, 1).m_nPiece, 0);
    // The single dragged down 2.6 cells goes as far as its range: the one free row below.
    Drag(level, 0, 0, 0, 2.6f);
    EXPECT_TRUE(level->m_board.IsFree(0));
    EXPECT_EQ(level->m_board.Tile(0, 1).m_nPiece, 1);
    EXPECT_EQ(level->m_bExitRunning, 0);
}

TEST_F(SlidingLevelTest, SolvingRunsTheExitThenTheParamEnds)
{
    UseSounds(2);
    CSliding* level = AddSliding(Param());
    // The second layout (as after the solve button) is one move from its targets; it gives no hints.
    level->m_bSecondLayout = 1;
    level->ResetTiles(false);
    Drag(level, 2, 0, 1.0f, 0);
    ASSERT_EQ(level->m_bExitRunning, 1);
    EXPECT_EQ(Sound(SOLVED_SOUND)->m_nPlays, 1u);
    // Input waits while the pieces leave; the exit takes 20 frames and the param ends in the next.
    EXPECT_EQ(level->OnPointerDown(X(0), Y(0)), RESULT_FAIL);
    EXPECT_EQ(level->m_nDragH, -1);
    int frames = 0;
    while (level->m_bSolved == 0 && frames < 40)
    {
        level->CheckCompletion();
        ++frames;
    }
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
    EXPECT_NE(level->m_nState, LEVEL_STATE_DONE);
    level->CheckCompletion();
    EXPECT_EQ(level->m_nState, LEVEL_STATE_DONE);
}

TEST_F(SlidingLevelTest, TheReservedWordAfterTheNextLevelAsksForNoDoneScreen)
{
    m_world.m_nPendingGameState = GAME_STATE_NONE;
    SlidingParamInput param = Param();
    param.reserved = 1;
    CSliding* level = AddSliding(param);
    level->m_bSecondLayout = 1;
    level->ResetTiles(false);
    Drag(level, 2, 0, 1.0f, 0);
    ASSERT_EQ(level->m_bExitRunning, 1);
    for (int frame = 0; frame < 40; ++frame)
        level->CheckCompletion();
    EXPECT_NE(m_world.m_nPendingGameState, GAME_STATE_MINIGAME_DONE);
    EXPECT_EQ(level->m_nState, LEVEL_STATE_DONE);
}

TEST_F(SlidingLevelTest, TheSnapshotKeepsTheTilesAndRefusesAnOverlap)
{
    CSliding* level = AddSliding(Param());
    Drag(level, 0, 1, 2.0f, 0);
    const std::string saved = SaveSnapshot(level);
    CSliding* other = AddSliding(Param());
    ASSERT_EQ(RESULT_OK, LoadSnapshot(other, saved));
    EXPECT_EQ(other->m_board.Tile(2, 1).m_nPiece, 0);
    EXPECT_TRUE(other->m_board.IsFree(4));
    EXPECT_EQ(SaveSnapshot(other), saved);

    // The single's cell claims to be the pair's: the pieces would overlap.
    std::string bad = saved;
    const size_t tiles = saved.size() - (1 + 1 + 6 + 4 + 4) - 8 * 12;
    bad[tiles + 8] = 0;
    EXPECT_EQ(RESULT_FAIL, LoadSnapshot(other, bad));
    EXPECT_EQ(RESULT_FAIL, LoadSnapshot(other, saved.substr(0, saved.size() - 2)));
}

TEST_F(SlidingLevelTest, TheSolveButtonStartsTheSecondLayoutAndTheSkipEndsAtOnce)
{
    UseSounds(2);
    CSliding* level = AddSliding(Param());
    level->m_abButtons[MINIGAME_BUTTON_SOLVE] = 1;
    level->ClickButton(MINIGAME_BUTTON_SOLVE);
    EXPECT_EQ(level->m_bSecondLayout, 1);
    EXPECT_EQ(level->m_abButtons[MINIGAME_BUTTON_SOLVE], 0);
    EXPECT_EQ(level->m_abButtons[MINIGAME_BUTTON_SOLVE_CHARGING], 0);
    EXPECT_EQ(level->m_board.Tile(1, 0).m_nPiece, 0);
    Drag(level, 1, 0, 1.0f, 0);
    ASSERT_EQ(level->m_bExitRunning, 1);
    EXPECT_EQ(Sound(SOLVED_SOUND)->m_nPlays, 1u);

    CSliding* skipped = AddSliding(Param());
    skipped->m_abButtons[MINIGAME_BUTTON_SKIP] = 1;
    skipped->ClickButton(MINIGAME_BUTTON_SKIP);
    EXPECT_EQ(skipped->m_bSolved, 1);
    EXPECT_EQ(skipped->m_bExitRunning, 0);
    skipped->CheckCompletion();
    EXPECT_EQ(skipped->m_nState, LEVEL_STATE_DONE);
    EXPECT_EQ(Sound(SOLVED_SOUND)->m_nPlays, 1u);
}
} // namespace
