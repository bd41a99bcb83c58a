// The jigsaw level around its board: the record, activation and tools, solving by clicks and drags, the
// buttons, the completion and the snapshot.
#include "game/minigames/jigsaw_level.h"
#include "tests/game/minigames/shoot_jigsaw_world.h"
#include "tools/file_writers/minigame_jigsaw_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// Sound indexes written into the param and looked up again through Sound(); both lie below the 3
// given to UseSounds.
constexpr uint16_t kMoveSound = 1, kSolvedSound = 2;

// A background, the picture and one more part; one param of the board.
std::string JigsawBody(uint8_t columns, uint8_t rows, uint16_t hole, uint16_t flags)
{
    // RecordTailFollowsTheHeads measures LevelRecord(3, 11) alone to find where the tail begins,
    // so both calls must keep the same arguments.
    LevelRecordInput record = LevelRecord(3, 11);
    record.element.parts[1].objectKind = 13;
    JigsawTailInput tail;
    tail.backgroundSubset = 0;
    tail.pictureSubset = 1;
    JigsawParamInput param;
    param.columns = columns;
    param.rows = rows;
    param.hole = hole;
    param.flags = flags;
    param.shuffleCount = 8;
    param.moveSound = kMoveSound;
    param.solvedSound = kSolvedSound;
    param.hintReward = 3;
    tail.params = {param};
    return BuildLevelRecord(record) + BuildJigsawTail(tail);
}

// Builds a started jigsaw with known numbers for the tests below. Start sets the sounds and charge
// times before the level is made, then replaces the geometry after Activate, so that a point maps
// plainly to a cell: (150, 50) is column 1, row 0. The shuffle has run by the time Start returns.
class JigsawLevelTest : public MiniGameWorldTest
{
protected:
    CJigsaw* Start(uint8_t columns, uint8_t rows, uint16_t hole, uint16_t flags)
    {
        UseSounds(3);
        // Two ticks each, so two calls of Update are enough to charge the solve and skip buttons.
        m_pData->m_fSolveChargeTicks = 2.0f;
        m_pData->m_fSkipChargeTicks = 2.0f;
        CJigsaw* level = AddMiniGame<CJigsaw>(JigsawBody(columns, rows, hole, flags));
        EXPECT_EQ(level->Activate(LEVEL_STATE_NOT_STARTED), RESULT_OK);
        // Cells of 100 x 100 from the origin.
        level->m_Geometry = {100.0f, 100.0f, 0.0f, 0.0f};
        return level;
    }

    static std::string Buttons(const CJigsaw* level)
    {
        // Each flag becomes one character of value 0 or 1, not a digit. The range constructor
        // keeps the zeros, so the result compares with a list such as {1, 0, 0, 1}.
        return std::string(level->m_abButtons, level->m_abButtons + JIGSAW_BUTTON_COUNT);
    }

    void Updates(CJigsaw* level, int count)
    {
        for (int i = 0; i < count; ++i)
            level->Update();
    }
};

const uint16_t kSlide = JIGSAW_TOOL_SLIDE | JIGSAW_MOVE_HORIZONTAL | JIGSAW_MOVE_VERTICAL;

TEST_F(JigsawLevelTest, RecordTailFollowsTheHeads)
{
    CJigsaw* level = Start(3, 3, 8, kSlide | JIGSAW_TOOL_SWAP);
    EXPECT_EQ(level->m_nKind, 0x4002u);
    EXPECT_EQ(level->m_nPictureSubset, 1u);
    const CJigsawParam* param = level->CurrentKindParam();
    ASSERT_NE(param, nullptr);
    EXPECT_EQ(param->m_Tail.m_nHole, 8);
    const std::string body = JigsawBody(3, 3, 8, kSlide);
    // The length of the record without its tail. The cuts start here, so the first one has no tail
    // at all and the later ones, 5 bytes apart, end inside it. A new level takes each cut, so no
    // failed load affects the next.
    const size_t head = BuildLevelRecord(LevelRecord(3, 11)).size();
    for (size_t size = head; size < body.size(); size += 5)
        EXPECT_EQ(LoadRecord(AddMiniGame<CJigsaw>(body), body.substr(0, size)), RESULT_FAIL) << size;
}

TEST_F(JigsawLevelTest, ActivationShufflesAndChoosesTheFirstTool)
{
    CJigsaw* level = Start(3, 3, 8, kSlide | JIGSAW_TOOL_SWAP);
    EXPECT_FALSE(level->IsSolved());
    EXPECT_EQ(level->m_nState, LEVEL_STATE_NOT_STARTED);
    // Reset shown, solve and skip charging; swap chosen, slide offered; no turn tools.
    EXPECT_EQ(Buttons(level), std::string({1, 0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(level->ChosenTool(), JIGSAW_CHOSEN_SWAP);
    EXPECT_FALSE(level->CanZoom());
    // An offered tool's button is one past its chosen one. After the click, flags 6 to 9 go from
    // 0, 1, 1, 0 to 1, 0, 0, 1: slide is now the chosen tool and swap the offered one. Zooming is
    // allowed with slide chosen but was not with swap.
    level->OnGameButton(JIGSAW_BUTTON_SLIDE + 1);
    EXPECT_EQ(level->ChosenTool(), JIGSAW_CHOSEN_SLIDE);
    EXPECT_EQ(Buttons(level), std::string({1, 0, 0, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0}));
    EXPECT_TRUE(level->CanZoom());
    EXPECT_TRUE(level->IsTutorialPageHidden(19));
    EXPECT_FALSE(level->IsTutorialPageHidden(17));

    // A board without flags stays in order and offers no tool.
    CJigsaw* plain = Start(2, 2, JIGSAW_NO_HOLE, 0);
    EXPECT_TRUE(plain->IsSolved());
    EXPECT_EQ(plain->ChosenTool(), JIGSAW_CHOSEN_NONE);
}

TEST_F(JigsawLevelTest, SwapsSolveThePictureAndTheParamMovesOnAfterTheDoneScreen)
{
    // Two pieces and only swaps: the shuffle leaves them exchanged.
    CJigsaw* level = Start(2, 1, JIGSAW_NO_HOLE, JIGSAW_TOOL_SWAP);
    ASSERT_EQ(level->m_Board.m_aCells[0].m_nPiece, 1);
    const uint16_t hints = m_hint.m_nCount;
    // The first click, on cell 0, moves nothing and so returns RESULT_FAIL; the second, on cell 1,
    // makes the swap and plays the move sound.
    EXPECT_EQ(level->OnClick(50.0f, 50.0f), RESULT_FAIL);
    EXPECT_EQ(level->OnClick(150.0f, 50.0f), RESULT_OK);
    EXPECT_EQ(Sound(kMoveSound)->m_nPlays, 1u);
    // Clicks wait for the move's animation; it lasts 7 frames.
    EXPECT_EQ(level->OnClick(150.0f, 50.0f), RESULT_FAIL);
    // Six of the seven frames leave the level unsolved although the pieces already lie right; the
    // seventh ends the animation and brings the solved flag, the done screen and the reward of 3
    // hints.
    Updates(level, 6);
    EXPECT_EQ(level->m_bSolved, 0);
    Updates(level, 1);
    EXPECT_EQ(level->m_bSolved, 1);
    EXPECT_EQ(m_world.m_nPendingGameState, GAME_STATE_MINIGAME_DONE);
    EXPECT_EQ(m_hint.m_nCount, hints + 3);
    EXPECT_EQ(Sound(kSolvedSound)->m_nPlays, 1u);

    // CheckCompletion holds back while the done screen is still pending, and again while a tooltip
    // is busy. Only with both cleared does the state become LEVEL_STATE_DONE, after which clicks
    // are refused.
    level->CheckCompletion();
    EXPECT_EQ(level->m_nState, LEVEL_STATE_NOT_STARTED);
    m_world.m_nPendingGameState = GAME_STATE_NONE;
    m_world.m_nTooltipBusy = 1;
    level->CheckCompletion();
    EXPECT_EQ(level->m_nState, LEVEL_STATE_NOT_STARTED);
    m_world.m_nTooltipBusy = 0;
    level->CheckCompletion();
    EXPECT_EQ(level->m_nState, LEVEL_STATE_DONE);
    EXPECT_EQ(level->OnClick(50.0f, 50.0f), RESULT_FAIL);
}

TEST_F(JigsawLevelTest, DropIntoTheHoleSolves)
{
    // Hole piece 1: the shuffle can only move it to cell 0.
    CJigsaw* level = Start(2, 1, 1, JIGSAW_TOOL_SLIDE | JIGSAW_MOVE_HORIZONTAL);
    ASSERT_TRUE(level->m_Board.HoldsHole(0));
    EXPECT_TRUE(level->CanZoom());
    const float none[3] = {0.0f, 0.0f, 0.0f};
    level->OnPointerDown(150.0f, 50.0f);
    // The piece on cell 1 is carried from x 150 to 80 in steps of 10. That is 70 of a cell's 100,
    // more than half, so the drop puts it into the free cell 0. Unlike a swap, the drop counts as
    // solved at once, with no Update needed.
    for (float x = 140.0f; x >= 80.0f; x -= 10.0f)
        level->OnPointerMove(x, 50.0f, none);
    level->OnPointerUp(80.0f, 50.0f);
    EXPECT_TRUE(level->IsSolved());
    EXPECT_EQ(level->m_bSolved, 1);
    EXPECT_EQ(Sound(kMoveSound)->m_nPlays, 1u);
    EXPECT_EQ(m_world.m_nPendingGameState, GAME_STATE_MINIGAME_DONE);
}

TEST_F(JigsawLevelTest, ButtonsResetShowAndSkip)
{
    CJigsaw* level = Start(3, 3, 8, kSlide);
    // The two ticks charge both buttons: the flag pairs for solve and skip change from 0, 1 to 1,
    // 0.
    Updates(level, 2);
    EXPECT_EQ(Buttons(level).substr(0, 6), std::string({1, 0, 1, 0, 1, 0}));
    const uint16_t hints = m_hint.m_nCount;
    // Reset: a new board, the charged buttons stay charged.
    level->OnGameButton(MINIGAME_BUTTON_RESET);
    EXPECT_FALSE(level->IsSolved());
    EXPECT_EQ(Buttons(level).substr(0, 6), std::string({1, 0, 1, 0, 1, 0}));
    // Solve: the done screen only; the board is not solved.
    level->OnGameButton(MINIGAME_BUTTON_SOLVE);
    EXPECT_EQ(m_world.m_nPendingGameState, GAME_STATE_MINIGAME_DONE);
    EXPECT_EQ(level->m_bSolved, 0);
    // No piece was moved by hand, so both plays come from the reset and solve buttons.
    EXPECT_EQ(Sound(kMoveSound)->m_nPlays, 2u);
    // Skip: solved, without the hint reward.
    m_world.m_nPendingGameState = GAME_STATE_NONE;
    // The pending state was cleared just before, so the done screen checked below must come from
    // the skip itself. The hint count still equals the one taken before the reset, where a played
    // solution would have added 3.
    level->OnGameButton(MINIGAME_BUTTON_SKIP);
    EXPECT_TRUE(level->IsSolved());
    EXPECT_EQ(level->m_bSolved, 1);
    EXPECT_EQ(m_world.m_nPendingGameState, GAME_STATE_MINIGAME_DONE);
    EXPECT_EQ(m_hint.m_nCount, hints);
    EXPECT_EQ(Sound(kSolvedSound)->m_nPlays, 1u);
}

TEST_F(JigsawLevelTest, SnapshotKeepsTheBoard)
{
    CJigsaw* level = Start(3, 3, 8, kSlide | JIGSAW_TOOL_ROTATE);
    // Turns and selection are set by hand to values that a freshly started board would not show by
    // chance, so the restored level must have taken them from the snapshot.
    level->m_Board.m_aCells[4].m_nTurns = 3;
    level->m_Board.m_nSelectedCell = 2;
    const std::string saved = SaveSnapshot(level);

    CJigsaw* restored = AddMiniGame<CJigsaw>(JigsawBody(3, 3, 8, kSlide | JIGSAW_TOOL_ROTATE));
    ASSERT_EQ(LoadSnapshot(restored, saved), RESULT_OK);
    for (uint32_t k = 0; k < 9; ++k)
        EXPECT_EQ(restored->m_Board.m_aCells[k].m_nPiece, level->m_Board.m_aCells[k].m_nPiece);
    EXPECT_EQ(restored->m_Board.m_aCells[4].m_nTurns, 3);
    EXPECT_EQ(restored->m_Board.m_nSelectedCell, 2);
    EXPECT_EQ(Buttons(restored), Buttons(level));
    // Saving the restored level must give the same bytes, which also covers the fields not
    // compared one by one above.
    EXPECT_EQ(SaveSnapshot(restored), saved);

    // Cells follow the level's own snapshot: a piece past the board, a fourth turn or a selection past
    // the board is refused, as is every cut.
    const size_t cells = saved.size() - 9 * 6 - 1 - 2 - 14 - 8;
    struct Bad
    {
        size_t at;
        char value;
    };
    // Each value is the first one out of range: piece 9 where the board has 0 to 8, turn 4 where 0
    // to 3 exist, and selected cell 9. The turns lie 3 bytes into a cell, the selection 1 byte
    // behind the 54 bytes of cells.
    for (const Bad& bad : {Bad{cells, 9}, Bad{cells + 3, 4}, Bad{cells + 54 + 1, 9}})
    {
        std::string bytes = saved;
        bytes[bad.at] = bad.value;
        EXPECT_EQ(LoadSnapshot(AddMiniGame<CJigsaw>(JigsawBody(3, 3, 8, kSlide)), bytes), RESULT_FAIL)
            << bad.at;
    }
    // Over the last 79 bytes this makes 20 cuts, from no cells at all to a snapshot that lacks its
    // final 3 bytes.
    for (size_t size = cells; size < saved.size(); size += 4)
        EXPECT_EQ(LoadSnapshot(AddMiniGame<CJigsaw>(JigsawBody(3, 3, 8, kSlide)), saved.substr(0, size)),
                  RESULT_FAIL)
            << size;
}
} // namespace

namespace
{
// Skipping needs the two charging updates first. It asks for the done screen as in other play;
// once that request is cleared, CheckCompletion asks for the bonus page because the play mode is
// PLAY_MODE_BONUS.
TEST_F(JigsawLevelTest, BonusPlayReturnsToTheBonusPageAfterTheDoneScreen)
{
    m_pData->m_nPlayMode = PLAY_MODE_BONUS;
    CJigsaw* level = Start(2, 1, JIGSAW_NO_HOLE, JIGSAW_TOOL_SWAP);
    Updates(level, 2);
    level->OnGameButton(MINIGAME_BUTTON_SKIP);
    EXPECT_EQ(m_world.m_nPendingGameState, GAME_STATE_MINIGAME_DONE);
    m_world.m_nPendingGameState = GAME_STATE_NONE;
    level->CheckCompletion();
    EXPECT_EQ(m_world.m_nPendingGameState, GAME_STATE_MORE_BONUS_LOADING);
}
} // namespace
