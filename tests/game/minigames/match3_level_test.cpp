#include "core/clock_source.h"
#include "core/random.h"
#include "game/minigames/match3.h"
#include "tests/core/fake_clock.h"
#include "tests/game/levels/level_world.h"
#include "tools/file_writers/minigame_record_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr float CELL = 40.0f;
constexpr float ORIGIN = 100.0f;
constexpr uint16_t GOAL_SOUND = 1, MATCH_SOUND = 2;

const ClockSource kHandClock = {FakeClock::ReadCounter, FakeClock::ReadFrequency, FakeClock::ReadTick};

// A match-three level read from its record, on a board of 40-unit cells from (100, 100) (the world has no
// engine, so the geometry is set as the build would set it).
class Match3LevelTest : public LevelWorldTest
{
protected:
    // Deals are seeded from the clock: a hand clock at a fixed tick makes them repeatable.
    Match3LevelTest()
    {
        FakeClock::counter = 0;
        FakeClock::frequency = 0;
        FakeClock::counterAvailable = false;
        FakeClock::tickCount = 7;
        SetClockSource(&kHandClock);
    }
    ~Match3LevelTest() override { SetClockSource(nullptr); }

    CMatch3* AddMatch3(const Match3ParamInput& param)
    {
        auto level = std::make_unique<CMatch3>(m_world.m_pPrivate, static_cast<uint16_t>(m_levels.size()));
        CMatch3* raw = level.get();
        m_elements.push_back(std::move(level));
        m_levels.push_back(raw);
        m_world.m_ppLevels = m_levels.data();
        m_world.m_nLevelCount = static_cast<uint32_t>(m_levels.size());
        m_world.m_nCurrentLevel = 0;
        const std::string body = BuildLevelRecord(LevelRecord(2, 11)) +
                                 BuildMatch3LevelTail(0, 1, 500.0f, 50.0f) + BuildMatch3ParamTail(param);
        EXPECT_EQ(RESULT_OK, LoadRecord(raw, body));
        raw->m_geometry = {CELL, CELL, ORIGIN, ORIGIN, param.width, param.height};
        EXPECT_EQ(RESULT_OK, raw->Activate(LEVEL_STATE_NOT_STARTED));
        return raw;
    }

    // The board drawn as rows of kind digits, every piece settled and the level idle.
    static void Draw(CMatch3* level, const std::vector<std::string>& rows)
    {
        for (uint32_t y = 0; y < rows.size(); ++y)
            for (uint32_t x = 0; x < rows[y].size(); ++x)
            {
                Match3Cell& cell = level->m_board.At(static_cast<int32_t>(x), static_cast<int32_t>(y));
                cell = Match3Cell{};
                cell.m_nKind = static_cast<uint16_t>(rows[y][x] - '0');
                cell.m_nState = MATCH3_CELL_SETTLED;
            }
        level->m_nPhase = MATCH3_PHASE_IDLE;
        level->m_fFade = 0.0f;
    }

    static std::vector<std::string> Kinds(CMatch3* level)
    {
        std::vector<std::string> rows;
        for (uint32_t y = 0; y < level->m_board.Height(); ++y)
        {
            std::string row;
            for (uint32_t x = 0; x < level->m_board.Width(); ++x)
                row += static_cast<char>(
                    '0' + level->m_board.At(static_cast<int32_t>(x), static_cast<int32_t>(y)).m_nKind);
            rows.push_back(row);
        }
        return rows;
    }

    static float X(int32_t column) { return ORIGIN + CELL * column + CELL / 2.0f; }
    static float Y(int32_t row) { return ORIGIN + CELL * row + CELL / 2.0f; }

    // Frames of update and completion check until the level is idle again (at most limit).
    static void RunUntilIdle(CMatch3* level, int limit = 200)
    {
        for (int i = 0; i < limit && level->m_nPhase != MATCH3_PHASE_IDLE; ++i)
        {
            level->Update();
            level->CheckCompletion();
        }
    }

    void Drag(CMatch3* level, float x, float y, float dx, float dy)
    {
        level->OnPointerDown(x, y);
        // Two steps, the first one clear enough to fix the axis.
        level->OnPointerMove(x + dx / 2.0f, y + dy / 2.0f, nullptr);
        level->OnPointerMove(x + dx, y + dy, nullptr);
        level->OnPointerUp(x + dx, y + dy);
    }
};

Match3ParamInput SwapParam()
{
    Match3ParamInput param;
    param.width = 4;
    param.height = 3;
    param.kinds = 4;
    param.modes = MATCH3_MODE_SWAP;
    param.pointsPerPiece = 10;
    param.goal = 30;
    param.gainSeconds = 0.1f;
    param.goalSound = GOAL_SOUND;
    param.matchSound = MATCH_SOUND;
    return param;
}

TEST_F(Match3LevelTest, ASwapByClicksScoresItsRunAndReachesTheGoalOnce)
{
    UseSounds(3);
    CMatch3* level = AddMatch3(SwapParam());
    EXPECT_TRUE(level->IsSwapChosen());
    EXPECT_FALSE(level->CanZoom()); // every release is a click with the swap tool
    Draw(level, {"1121", "2303", "0320"});

    // A click on a cell two away selects that one instead; a click on the same cell clears it.
    level->OnClick(X(0), Y(1));
    EXPECT_EQ(level->m_nSelectedCell, 4);
    level->OnClick(X(2), Y(1));
    EXPECT_EQ(level->m_nSelectedCell, 6);
    level->OnClick(X(2), Y(1));
    EXPECT_EQ(level->m_nSelectedCell, MATCH3_NO_CELL);

    // Two pieces of one kind wiggle back.
    level->OnClick(X(0), Y(0));
    EXPECT_EQ(level->OnClick(X(1), Y(0)), RESULT_OK);
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_REFUSED);
    RunUntilIdle(level);
    EXPECT_EQ(Kinds(level)[0], "1121");

    // The 1 at the end of row 0 swapped with the 2 before it makes 111.
    level->OnClick(X(2), Y(0));
    EXPECT_EQ(level->OnClick(X(3), Y(0)), RESULT_OK);
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_SWAP);
    // Clicks are refused while a phase runs.
    EXPECT_EQ(level->OnClick(X(0), Y(2)), RESULT_FAIL);
    for (int i = 0; i < 7; ++i)
        level->Update();
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_REMOVE);
    EXPECT_EQ(Sound(MATCH_SOUND)->m_nPlays, 1u);
    EXPECT_EQ(Sound(GOAL_SOUND)->m_nPlays, 0u); // the gain is still on its way
    for (int frame = 0; frame < 60; ++frame)
    {
        level->Update();
        level->CheckCompletion();
    }
    EXPECT_EQ(level->m_score.Score(), 30);
    EXPECT_TRUE(level->m_score.IsGoalReached());
    // The first check after the goal moves on: no next param or level, so the level is done.
    EXPECT_EQ(level->m_nState, LEVEL_STATE_DONE);
    EXPECT_EQ(Sound(GOAL_SOUND)->m_nPlays, 1u);
}

TEST_F(Match3LevelTest, AGoalWaitingForTheNextParamIsRewardedOnce)
{
    UseSounds(3);
    Match3ParamInput param = SwapParam();
    param.nextParam = 0;
    CMatch3* level = AddMatch3(param);
    level->m_score.SetScore(20);
    level->AddGain(10);
    // The landed gain stays in the list and the goal is tested again every frame until the param changes.
    for (int frame = 0; frame < 30; ++frame)
        level->CheckCompletion();
    EXPECT_TRUE(level->m_score.IsGoalReached());
    EXPECT_EQ(m_world.m_nNextParam, 0);
    EXPECT_EQ(Sound(GOAL_SOUND)->m_nPlays, 1u);
}

TEST_F(Match3LevelTest, TheReservedWordAfterTheNextLevelAsksForNoDoneScreen)
{
    for (uint32_t reserved : {1u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(reserved);
        m_world.m_nPendingGameState = GAME_STATE_NONE;
        Match3ParamInput param = SwapParam();
        param.reserved2 = reserved;
        CMatch3* level = AddMatch3(param);
        level->m_score.SetScore(20);
        level->AddGain(10);
        for (int frame = 0; frame < 30; ++frame)
            level->CheckCompletion();
        EXPECT_TRUE(level->m_score.IsGoalReached());
        EXPECT_NE(m_world.m_nPendingGameState, GAME_STATE_MINIGAME_DONE);
        EXPECT_EQ(level->m_nState, LEVEL_STATE_DONE);
    }
}

TEST_F(Match3LevelTest, ShiftDragsRotateTheLineByTheCellsPassedOrGlideBack)
{
    Match3ParamInput param = SwapParam();
    param.modes = MATCH3_MODE_SHIFT;
    param.width = 4;
    param.height = 4;
    CMatch3* level = AddMatch3(param);
    EXPECT_TRUE(level->IsShiftChosen());
    EXPECT_TRUE(level->CanZoom()); // drags reach the level

    // Column 1 dragged up by 2.6 cells: a shift of 3 brings the 1 of row 0 into row 1 between two 1s.
    Draw(level, {"0123", "1012", "2301", "3230"});
    Drag(level, X(1), Y(3), 0.0f, -2.6f * CELL);
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_REMOVE);
    EXPECT_EQ(level->m_board.At(1, 1).m_nState, MATCH3_CELL_MATCHED);
    EXPECT_EQ(level->m_board.At(1, 0).m_nKind, 2); // the old bottom piece

    // A drag of exactly 1.5 cells to the right shifts row 0 by one, which makes no run: it glides back.
    Draw(level, {"0123", "1230", "2301", "3012"});
    Drag(level, X(0), Y(0), 1.5f * CELL, 0.0f);
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_SLIDE_BACK);
    EXPECT_EQ(level->m_nPhaseA, 0xFFFF);
    EXPECT_EQ(level->m_nPhaseB, 0);
    EXPECT_FLOAT_EQ(level->m_fSlideOffset, 1.5f * CELL);
    RunUntilIdle(level);
    EXPECT_EQ(Kinds(level)[0], "0123");

    // Within half a cell nothing moves.
    Drag(level, X(2), Y(2), 0.0f, 0.4f * CELL);
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_IDLE);
    EXPECT_EQ(Kinds(level)[2], "2301");
}

TEST_F(Match3LevelTest, ShiftOneNeverMovesALineByMoreThanOneCell)
{
    Match3ParamInput param = SwapParam();
    param.modes = MATCH3_MODE_SHIFT | MATCH3_MODE_SHIFT_ONE;
    CMatch3* level = AddMatch3(param);
    Draw(level, {"1101", "2302", "0330"});
    level->OnPointerDown(X(1), Y(0));
    level->OnPointerMove(X(1) + 3.0f * CELL, Y(0), nullptr);
    EXPECT_FLOAT_EQ(level->m_vDragOffset[0], CELL);
    level->OnPointerUp(X(1) + 3.0f * CELL, Y(0));
    // Row 0 moved right by one cell: the last 1 wraps round in front of the other two.
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_REMOVE);
    EXPECT_EQ(level->m_board.At(0, 0).m_nState, MATCH3_CELL_MATCHED);
    EXPECT_EQ(level->m_board.At(3, 0).m_nKind, 0);
}

TEST_F(Match3LevelTest, AShiftDragWhoseFirstMoveGoesNowhereFollowsTheLineItLocked)
{
    Match3ParamInput param = SwapParam();
    param.modes = MATCH3_MODE_SHIFT;
    CMatch3* level = AddMatch3(param);
    Draw(level, {"0123", "1230", "2301"});
    level->OnPointerDown(X(1), Y(2));
    level->OnPointerMove(X(1), Y(2), nullptr);
    EXPECT_EQ(level->m_nDraggedRow, -1);
    level->OnPointerMove(X(1), Y(2) - 30.0f, nullptr);
    EXPECT_FLOAT_EQ(level->m_vDragOffset[1], -30.0f);
    level->OnPointerMove(X(1), Y(2) - 50.0f, nullptr);
    EXPECT_FLOAT_EQ(level->m_vDragOffset[1], -50.0f);
    level->OnPointerUp(X(1), Y(2) - 50.0f);
    // Column 1 went up by one cell; it makes no run, so it glides back.
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_SLIDE_BACK);
    EXPECT_EQ(level->m_nPhaseA, 1);
}

TEST_F(Match3LevelTest, WithNoMoveLeftTheMessageIsQueuedAndANewBoardKeepsTheScore)
{
    Match3ParamInput param = SwapParam();
    param.modes = MATCH3_MODE_SHIFT_ONE; // no tool at all
    m_pData->m_anTutorial[MATCH3_NO_MOVE_TUTORIAL_ENTRY] = 77;
    CMatch3* level = AddMatch3(param);
    level->m_score.SetScore(20);
    Draw(level, {"1230", "2301", "3012"});
    level->m_nPhase = MATCH3_PHASE_FALL;
    level->EndPhase();
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_IDLE);
    EXPECT_EQ(level->PeekMessageId(), 77);
    EXPECT_EQ(level->m_bResetPending, 1);
    level->Update();
    EXPECT_EQ(level->m_bResetPending, 0);
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_FALL); // the new board falls in
    EXPECT_EQ(level->m_score.Score(), 20);
}

TEST_F(Match3LevelTest, NoMoveLeftDealsNoNewBoardOnceTheGoalIsReached)
{
    Match3ParamInput param = SwapParam();
    param.modes = MATCH3_MODE_SHIFT_ONE; // no tool at all
    param.nextParam = 0;
    CMatch3* level = AddMatch3(param);
    for (const uint32_t state : {LEVEL_STATE_NOT_STARTED, LEVEL_STATE_DONE})
    {
        // The goal waits for the world to move the param on, or the level is done.
        level->m_score.SetScore(30);
        level->m_score.SetGoalReached(1);
        level->m_nState = state;
        Draw(level, {"1230", "2301", "3012"});
        level->m_nPhase = MATCH3_PHASE_FALL;
        level->EndPhase();
        EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_IDLE) << state;
        EXPECT_EQ(level->m_bResetPending, 0) << state;
        EXPECT_EQ(level->PeekMessageId(), -1) << state;
        level->Update();
        EXPECT_TRUE(level->m_score.IsGoalReached()) << state;
        EXPECT_EQ(level->m_nState, state);
    }
}

TEST_F(Match3LevelTest, TheSnapshotKeepsTheBoardAndRefusesOneThatDoesNotFit)
{
    CMatch3* level = AddMatch3(SwapParam());
    Draw(level, {"1121", "2303", "0320"});
    level->m_score.SetScore(20);
    level->m_nSelectedCell = 5;
    m_pData->m_fSolveCharge = 123.0f;
    const std::string saved = SaveSnapshot(level);

    CMatch3* other = AddMatch3(SwapParam());
    m_pData->m_fSolveCharge = 0.0f;
    ASSERT_EQ(RESULT_OK, LoadSnapshot(other, saved));
    EXPECT_EQ(Kinds(other), (std::vector<std::string>{"1121", "2303", "0320"}));
    EXPECT_EQ(other->m_score.Score(), 20);
    EXPECT_EQ(other->m_nSelectedCell, 5);
    EXPECT_EQ(other->m_nPhase, MATCH3_PHASE_IDLE);
    EXPECT_FLOAT_EQ(m_pData->m_fSolveCharge, 123.0f);
    EXPECT_EQ(SaveSnapshot(other), saved);

    // A kind past the param's kinds (it would draw a sprite that is not there), cut short.
    const size_t cells = saved.size() - (4 + 4 + 4 + 4 + 4 + 1 + 1 + 2 + 10 + 4 + 4) - 12 * 16;
    std::string bad = saved;
    bad[cells + 4] = 9;
    EXPECT_EQ(RESULT_FAIL, LoadSnapshot(other, bad));
    EXPECT_EQ(RESULT_FAIL, LoadSnapshot(other, saved.substr(0, saved.size() - 1)));
    EXPECT_EQ(Kinds(other)[0], "1121");
}

TEST_F(Match3LevelTest, ChargesShowTheirButtonsAndTheButtonsDoTheirWork)
{
    m_pData->m_fSolveChargeTicks = 3.0f;
    m_pData->m_fSkipChargeTicks = 0.0f;
    CMatch3* level = AddMatch3(SwapParam());
    const auto shown = [level](uint32_t id) { return level->m_abButtons[id] != 0; };
    EXPECT_TRUE(shown(MINIGAME_BUTTON_SOLVE_CHARGING) && !shown(MINIGAME_BUTTON_SOLVE));
    // A whole number of ticks runs out exactly at 0; a charge of 0 never runs, so its button never comes.
    for (int frame = 0; frame < 2; ++frame)
        level->Update();
    EXPECT_FALSE(shown(MINIGAME_BUTTON_SOLVE));
    level->Update();
    EXPECT_TRUE(shown(MINIGAME_BUTTON_SOLVE) && !shown(MINIGAME_BUTTON_SOLVE_CHARGING));
    EXPECT_TRUE(!shown(MINIGAME_BUTTON_SKIP) && shown(MINIGAME_BUTTON_SKIP_CHARGING));

    // The solve power takes the most frequent kind, here a four-way tie won by kind 0.
    Draw(level, {"1121", "2303", "0320"});
    level->ClickButton(MINIGAME_BUTTON_SOLVE);
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_REMOVE);
    for (uint32_t i = 0; i < level->m_board.CellCount(); ++i)
        EXPECT_EQ(level->m_board.Cell(i).m_nState == MATCH3_CELL_MATCHED, level->m_board.Cell(i).m_nKind == 0)
            << i;
    ASSERT_EQ(level->m_score.Gains().size(), 1u);
    EXPECT_EQ(level->m_score.Gains()[0].m_nPoints, 30);
    EXPECT_TRUE(!shown(MINIGAME_BUTTON_SOLVE) && shown(MINIGAME_BUTTON_SOLVE_CHARGING));
    EXPECT_FLOAT_EQ(m_pData->m_fSolveCharge, 3.0f);
    // A button that is not shown does nothing.
    level->ClickButton(MINIGAME_BUTTON_SOLVE);
    EXPECT_EQ(level->m_score.Gains().size(), 1u);

    // The reset deals anew and keeps the score and a running charge; a charge stuck at 0 starts again.
    level->m_score.SetScore(20);
    level->ClickButton(MINIGAME_BUTTON_RESET);
    EXPECT_EQ(level->m_nPhase, MATCH3_PHASE_FALL);
    EXPECT_EQ(level->m_score.Score(), 20);
    EXPECT_FLOAT_EQ(m_pData->m_fSolveCharge, 3.0f);
    m_pData->m_fSolveCharge = 0.0f;
    level->ClickButton(MINIGAME_BUTTON_RESET);
    EXPECT_FLOAT_EQ(m_pData->m_fSolveCharge, 3.0f);

    // The skip ends the param through the completion check, without a gain.
    level->m_abButtons[MINIGAME_BUTTON_SKIP] = 1;
    const size_t gains = level->m_score.Gains().size();
    level->ClickButton(MINIGAME_BUTTON_SKIP);
    EXPECT_EQ(level->m_score.Gains().size(), gains);
    level->CheckCompletion();
    EXPECT_EQ(level->m_nState, LEVEL_STATE_DONE);
}

TEST_F(Match3LevelTest, TheToolButtonsSwitchTools)
{
    Match3ParamInput param = SwapParam();
    param.modes = MATCH3_MODE_SWAP | MATCH3_MODE_SHIFT;
    CMatch3* level = AddMatch3(param);
    EXPECT_TRUE(level->IsSwapChosen());
    EXPECT_EQ(level->m_abButtons[MINIGAME_BUTTON_SHIFT_OFFERED], 1);
    level->m_nSelectedCell = 3;
    level->ClickButton(MINIGAME_BUTTON_SHIFT_OFFERED);
    EXPECT_TRUE(level->IsShiftChosen());
    EXPECT_FALSE(level->IsSwapChosen());
    EXPECT_EQ(level->m_abButtons[MINIGAME_BUTTON_SWAP_OFFERED], 1);
    EXPECT_EQ(level->m_nSelectedCell, MATCH3_NO_CELL);
    EXPECT_TRUE(level->CanZoom());
    level->ClickButton(MINIGAME_BUTTON_SWAP_OFFERED);
    EXPECT_TRUE(level->IsSwapChosen());
    EXPECT_FALSE(level->CanZoom());
}

TEST_F(Match3LevelTest, EveryDealIsSeededFromTheClock)
{
    Match3ParamInput param = SwapParam();
    param.width = param.height = 6;
    CMatch3* level = AddMatch3(param);
    FakeClock::tickCount = 5000;
    level->ResetBoard(false);
    const std::vector<std::string> dealt = Kinds(level);
    // Whatever the world's generator did in between, the same tick deals the same board.
    SeedRandom(m_world.m_pPrivate, 12345);
    Random(m_world.m_pPrivate);
    level->ResetBoard(true);
    EXPECT_EQ(Kinds(level), dealt);
    FakeClock::tickCount = 5001;
    level->ResetBoard(false);
    EXPECT_NE(Kinds(level), dealt);
}

TEST_F(Match3LevelTest, GainsOnTheirWayLandAfterANewDealAndAHide)
{
    CMatch3* level = AddMatch3(SwapParam());
    level->m_score.SetScore(20);
    level->AddGain(10);
    // The param starts again: the score is cleared, the gain keeps flying.
    ASSERT_EQ(RESULT_OK, level->Activate(LEVEL_STATE_NOT_STARTED));
    EXPECT_EQ(level->m_score.Score(), 0);
    level->Hide();
    ASSERT_EQ(level->m_score.Gains().size(), 1u);
    for (int frame = 0; frame < 10; ++frame)
        level->CheckCompletion();
    EXPECT_EQ(level->m_score.Score(), 10);
    EXPECT_TRUE(level->m_score.Gains().empty());
}

TEST_F(Match3LevelTest, TutorialPagesSkipTheHiddenOnes)
{
    CMatch3* level = AddMatch3(SwapParam()); // the swap tool alone
    level->OpenTutorial(0, 0);
    std::vector<uint32_t> pages = {m_pData->m_nTutorialPage};
    while (level->NextTutorialPage() == RESULT_OK)
        pages.push_back(m_pData->m_nTutorialPage);
    EXPECT_EQ(pages, (std::vector<uint32_t>{38, 41, 44, 45, 46}));
}
} // namespace
