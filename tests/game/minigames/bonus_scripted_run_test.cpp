// Scripted runs of the sample's bonus mini-games, each started from its picture on the more-bonus page and
// played by clicks and drags until it leads back to the page: the jigsaw whose pieces slide into a free
// cell and turn over onto their back picture, the match-three game whose rows and columns shift by one
// cell over a mountain view, and the jigsaw whose rows and columns shift round; the jigsaws show their
// done screen on the way.
#include "game/minigames/jigsaw_level.h"
#include "game/minigames/match3.h"
#include "game/minigames/minigame_buttons.h"
#include "game/widgets/dialog_code.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/jigsaw_drive.h"
#include "tests/game/minigames/jigsaw_player.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace
{
constexpr int32_t SLIDING_JIGSAW = 9;
constexpr int32_t MATCH3 = 10;
constexpr int32_t SHIFTING_JIGSAW = 11;

std::string Output(const std::string& name)
{
    return TestOutputFolder("bonus") + name;
}

// The sum of a pixel's channels, -1 off the screen.
int Brightness(CGameDriver& driver, float x, float y)
{
    const auto pixel = driver.ReadFrame().At(static_cast<int>(x), static_cast<int>(y));
    return pixel ? (*pixel)[0] + (*pixel)[1] + (*pixel)[2] : -1;
}

// The done screen that a solved level asked for, its picture saved; its next button leads back to the
// more-bonus page.
void SaveDoneScreenAndLeave(CGameDriver& driver, int32_t level, const std::string& name)
{
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_MINIGAME_DONE, 60)) << "state " << driver.State();
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_EQ(driver.Level(), level);
    EXPECT_TRUE(driver.SaveFrame(Output(name)));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(driver, DIALOG_CODE_NEXT_EX));
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_MORE_BONUS, 200)) << "state " << driver.State();
}

// ---- jigsaws

CJigsaw* JigsawOf(CHiddenObjectsWorld* world, int32_t level)
{
    return LevelOf<CJigsaw>(world, level);
}

CJigsawBoard Board(CGameDriver& driver, int32_t level)
{
    return JigsawBoardAt(driver, level);
}

void Drag(CGameDriver& driver, int32_t level, uint32_t cell, float columns, float rows)
{
    DragJigsawCell(driver, level, cell, columns, rows);
}

void ClickCell(CGameDriver& driver, int32_t level, uint32_t cell)
{
    ClickJigsawCell(driver, level, cell);
}

TEST(BonusScriptedRun, TheSlidingJigsawsPiecesSlideIntoTheFreeCellAndTurnOverOntoTheirBack)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, SLIDING_JIGSAW));
    CJigsawBoard board = Board(driver, SLIDING_JIGSAW);
    ASSERT_EQ(board.m_nHole, 11u);
    // The slide tool comes first; the turn-over tool is offered beside it.
    EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(driver, JIGSAW_BUTTON_SLIDE));
    EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(driver, JIGSAW_BUTTON_FLIP + 1));
    EXPECT_FALSE(CMiniGameRun::IsGameButtonShown(driver, JIGSAW_BUTTON_SWAP));
    EXPECT_TRUE(driver.SaveFrame(Output("sliding_jigsaw_dealt.png")));

    // A click on a piece next to the free cell slides it there.
    uint32_t free = JigsawFreeCell(board);
    const uint32_t columns = board.m_nColumns;
    const uint32_t beside = free % columns > 0 ? free - 1 : free + 1;
    const uint16_t piece = board.m_aCells[beside].m_nPiece;
    ASSERT_NO_FATAL_FAILURE(ClickCell(driver, SLIDING_JIGSAW, beside));
    board = Board(driver, SLIDING_JIGSAW);
    EXPECT_EQ(board.m_aCells[free].m_nPiece, piece);
    EXPECT_TRUE(board.HoldsHole(beside));

    // A drag of the farthest piece of the free cell's row towards it moves the whole line by one cell.
    free = beside;
    const uint32_t far =
        free % columns < columns / 2 ? free - free % columns + columns - 1 : free - free % columns;
    ASSERT_GE(far > free ? far - free : free - far, 2u);
    std::vector<uint16_t> line;
    for (uint32_t c = std::min(far, free); c <= std::max(far, free); ++c)
        line.push_back(board.m_aCells[c].m_nPiece);
    ASSERT_NO_FATAL_FAILURE(Drag(driver, SLIDING_JIGSAW, far, far > free ? -1.0f : 1.0f, 0.0f));
    board = Board(driver, SLIDING_JIGSAW);
    EXPECT_TRUE(board.HoldsHole(far));
    for (uint32_t c = std::min(far, free), i = 0; c <= std::max(far, free); ++c, ++i)
        if (c != far)
        {
            EXPECT_EQ(board.m_aCells[c].m_nPiece, line[far > free ? i + 1 : i - 1]) << c;
        }
    // A drop along the free cell's column moves the piece above or below it.
    free = far;
    const uint32_t upright = free >= columns ? free - columns : free + columns;
    const uint16_t moving = board.m_aCells[upright].m_nPiece;
    ASSERT_NO_FATAL_FAILURE(Drag(driver, SLIDING_JIGSAW, upright, 0.0f, upright < free ? 1.0f : -1.0f));
    board = Board(driver, SLIDING_JIGSAW);
    EXPECT_EQ(board.m_aCells[free].m_nPiece, moving);
    EXPECT_TRUE(board.HoldsHole(upright));

    // The turn-over tool shows a piece's back picture, and turns every piece lying face down up.
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, JIGSAW_BUTTON_FLIP + 1));
    EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(driver, JIGSAW_BUTTON_FLIP));
    EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(driver, JIGSAW_BUTTON_SLIDE + 1));
    const uint32_t shown = upright == 0 ? 1 : 0;
    const bool wasDown = board.m_aCells[shown].m_bFaceDown != 0;
    ASSERT_NO_FATAL_FAILURE(ClickCell(driver, SLIDING_JIGSAW, shown));
    EXPECT_NE(Board(driver, SLIDING_JIGSAW).m_aCells[shown].m_bFaceDown != 0, wasDown);
    if (wasDown)
    {
        ASSERT_NO_FATAL_FAILURE(ClickCell(driver, SLIDING_JIGSAW, shown));
    }
    EXPECT_NE(Board(driver, SLIDING_JIGSAW).m_aCells[shown].m_bFaceDown, 0);
    EXPECT_TRUE(driver.SaveFrame(Output("sliding_jigsaw_back.png")));
    board = Board(driver, SLIDING_JIGSAW);
    for (uint32_t cell = 0; cell < board.CellCount(); ++cell)
        if (board.m_aCells[cell].m_bFaceDown != 0 && !board.HoldsHole(cell))
        {
            ASSERT_NO_FATAL_FAILURE(ClickCell(driver, SLIDING_JIGSAW, cell));
        }
    board = Board(driver, SLIDING_JIGSAW);
    for (uint32_t cell = 0; cell < board.CellCount(); ++cell)
        EXPECT_TRUE(board.m_aCells[cell].m_bFaceDown == 0 || board.HoldsHole(cell)) << cell;

    // Back to the slide tool: the pieces clicked home one by one.
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, JIGSAW_BUTTON_SLIDE + 1));
    const std::vector<uint32_t> slides = SolveSlides(board);
    ASSERT_FALSE(slides.empty());
    for (uint32_t cell : slides)
        ASSERT_NO_FATAL_FAILURE(ClickCell(driver, SLIDING_JIGSAW, cell));
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_TRUE(JigsawOf(world, SLIDING_JIGSAW)->IsSolved()); });
    ASSERT_NO_FATAL_FAILURE(SaveDoneScreenAndLeave(driver, SLIDING_JIGSAW, "sliding_jigsaw_done.png"));
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(BonusScriptedRun, TheShiftingJigsawsRowsAndColumnsShiftRoundByDrags)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, SHIFTING_JIGSAW));
    CJigsawBoard board = Board(driver, SHIFTING_JIGSAW);
    const CJigsawBoard dealt = board;
    ASSERT_EQ(board.m_nHole, JIGSAW_NO_HOLE);
    ASSERT_FALSE(board.IsSolved());
    EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(driver, JIGSAW_BUTTON_SLIDE));

    // A drag that ends within half a cell changes nothing.
    ASSERT_NO_FATAL_FAILURE(Drag(driver, SHIFTING_JIGSAW, 0, 0.4f, 0.0f));
    const CJigsawBoard held = Board(driver, SHIFTING_JIGSAW);
    for (uint32_t cell = 0; cell < board.CellCount(); ++cell)
        EXPECT_EQ(held.m_aCells[cell].m_nPiece, board.m_aCells[cell].m_nPiece) << cell;

    // A drag of the top row by 2.6 cells to the left shifts it round by 3, the first pieces coming back
    // at the far end; a drag up of the first column by one cell, its top piece coming back at the bottom.
    const uint32_t columns = board.m_nColumns, rows = board.m_nRows;
    CJigsawBoard expected = board;
    expected.ShiftRow(0, columns - 3);
    ASSERT_NO_FATAL_FAILURE(Drag(driver, SHIFTING_JIGSAW, columns - 1, -2.6f, 0.0f));
    expected.ShiftColumn(0, rows - 1);
    ASSERT_NO_FATAL_FAILURE(Drag(driver, SHIFTING_JIGSAW, (rows - 1) * columns, 0.0f, -1.0f));
    board = Board(driver, SHIFTING_JIGSAW);
    for (uint32_t cell = 0; cell < board.CellCount(); ++cell)
        EXPECT_EQ(board.m_aCells[cell].m_nPiece, expected.m_aCells[cell].m_nPiece) << cell;
    EXPECT_TRUE(driver.SaveFrame(Output("shifting_jigsaw_shifted.png")));
    // Both shifted back: the column dragged one cell down, the row 3 cells right.
    ASSERT_NO_FATAL_FAILURE(Drag(driver, SHIFTING_JIGSAW, 0, 0.0f, 1.0f));
    ASSERT_NO_FATAL_FAILURE(Drag(driver, SHIFTING_JIGSAW, 0, 3.0f, 0.0f));
    board = Board(driver, SHIFTING_JIGSAW);
    for (uint32_t cell = 0; cell < board.CellCount(); ++cell)
        EXPECT_EQ(board.m_aCells[cell].m_nPiece, dealt.m_aCells[cell].m_nPiece) << cell;

    // Then the fewest shifts that put the picture together, each dragged down a column or right along a row
    // from its first cell.
    const std::vector<JigsawShift> shifts = SolveShifts(board, 5);
    ASSERT_FALSE(shifts.empty());
    for (const JigsawShift& shift : shifts)
    {
        const uint32_t from = shift.column ? shift.line : shift.line * columns;
        const float k = static_cast<float>(shift.k);
        ASSERT_NO_FATAL_FAILURE(
            Drag(driver, SHIFTING_JIGSAW, from, shift.column ? 0.0f : k, shift.column ? k : 0.0f));
    }
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_TRUE(JigsawOf(world, SHIFTING_JIGSAW)->IsSolved()); });
    ASSERT_NO_FATAL_FAILURE(SaveDoneScreenAndLeave(driver, SHIFTING_JIGSAW, "shifting_jigsaw_done.png"));
    EXPECT_EQ(driver.Quit(), 0);
}

// ---- match-three

CMatch3* Match3Of(CHiddenObjectsWorld* world)
{
    return LevelOf<CMatch3>(world, MATCH3);
}

// Frames until the board rests, or until the goal reached leaves the play; a message over the board (no
// move left) is read on.
bool RunUntilResting(CGameDriver& driver)
{
    for (int i = 0; i < 400; ++i)
    {
        bool resting = false, reached = false;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                resting = Match3Resting(world, MATCH3);
                reached = Match3Of(world)->m_score.IsGoalReached();
            });
        if (driver.State() == GAME_STATE_LEVEL_MESSAGE)
            driver.ReadOn();
        else if (resting && driver.State() == GAME_STATE_PLAYING)
            return true;
        else if (reached && driver.State() != GAME_STATE_PLAYING)
            return true;
        if (!driver.RunFrames(1))
            return false;
    }
    return false;
}

// A line shift by one cell: a column (row -1) up for +1, down for -1; a row (column -1) left for +1,
// right for -1.
struct Shift
{
    int32_t column;
    int32_t row;
    int32_t k;
};

// The first shift by one cell that the rules accept (valid) or refuse.
bool FindShift(CMatch3* level, bool valid, Shift* shift)
{
    const CMatch3Board& board = level->m_board;
    const int32_t w = static_cast<int32_t>(board.Width()), h = static_cast<int32_t>(board.Height());
    for (int32_t k : {1, -1})
    {
        for (int32_t c = 0; c < w; ++c)
            if (board.ShiftFormsRun(c, -1, k, MATCH3_RUN) == valid)
            {
                *shift = {c, -1, k};
                return true;
            }
        for (int32_t r = 0; r < h; ++r)
            if (board.ShiftFormsRun(-1, r, k, MATCH3_RUN) == valid)
            {
                *shift = {-1, r, k};
                return true;
            }
    }
    return false;
}

// The shift dragged by that many cells from the line's end it moves away from (the pointer stays on the
// board).
void DragShift(CGameDriver& driver, const Shift& shift, float cells)
{
    float from[3] = {}, size[2] = {};
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CMatch3* level = Match3Of(world);
            const int32_t last =
                static_cast<int32_t>(shift.row >= 0 ? level->m_board.Width() : level->m_board.Height()) - 1;
            const int32_t end = shift.k > 0 ? last : 0;
            level->CellCentre(shift.column >= 0 ? shift.column : end, shift.row >= 0 ? shift.row : end, from);
            size[0] = level->m_geometry.m_fCellWidth;
            size[1] = level->m_geometry.m_fCellHeight;
        });
    // Up and left are the positive shifts.
    const float by = -static_cast<float>(shift.k) * cells;
    driver.Press(from[0], from[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Release(from[0] + (shift.row >= 0 ? by * size[0] : 0.0f),
                   from[1] + (shift.column >= 0 ? by * size[1] : 0.0f));
    ASSERT_TRUE(driver.RunFrames(1));
}

std::vector<uint16_t> Kinds(CGameDriver& driver)
{
    std::vector<uint16_t> kinds;
    driver.Do([&kinds](CHiddenObjectsWorld* world) { kinds = Match3Kinds(world, MATCH3); });
    return kinds;
}

TEST(BonusScriptedRun, TheMatch3GameShiftsByOneCellOverTheMountainsToItsGoal)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, MATCH3));
    ASSERT_TRUE(RunUntilResting(driver));
    // The shift tool alone.
    EXPECT_TRUE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SHIFT_CHOSEN));
    EXPECT_FALSE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SWAP_CHOSEN));
    EXPECT_FALSE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SWAP_OFFERED));
    // The sky of the mountains shows in the corner of a top cell, round its piece.
    float corner[3] = {};
    driver.Do(
        [&corner](CHiddenObjectsWorld* world)
        {
            const CMatch3* level = Match3Of(world);
            level->CellCentre(2, 0, corner);
            corner[0] -= 0.42f * level->m_geometry.m_fCellWidth;
            corner[1] -= 0.42f * level->m_geometry.m_fCellHeight;
        });
    EXPECT_GT(Brightness(driver, corner[0], corner[1]), Brightness(driver, 150.0f, 650.0f) + 150);

    // A shift that makes no run glides back.
    Shift shift{};
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world) { found = FindShift(Match3Of(world), false, &shift); });
    ASSERT_TRUE(found);
    const std::vector<uint16_t> before = Kinds(driver);
    ASSERT_NO_FATAL_FAILURE(DragShift(driver, shift, 1.0f));
    driver.Do([](CHiddenObjectsWorld* world)
              { EXPECT_EQ(Match3Of(world)->m_nPhase, MATCH3_PHASE_SLIDE_BACK); });
    ASSERT_TRUE(RunUntilResting(driver));
    EXPECT_EQ(Kinds(driver), before);

    // Shifts that make runs, each dragged well past one cell: the line moves by one cell only.
    int32_t score = 0;
    for (int move = 0; move < 80; ++move)
    {
        bool reached = false;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                reached = Match3Of(world)->m_score.IsGoalReached();
                found = !reached && FindShift(Match3Of(world), true, &shift);
            });
        if (reached)
            break;
        ASSERT_TRUE(found) << move;
        std::vector<uint16_t> expected = Kinds(driver);
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CMatch3Board board = Match3Of(world)->m_board;
                board.RotateLine(shift.column, shift.row, shift.k);
                for (uint32_t i = 0; i < board.CellCount(); ++i)
                    expected[i] = board.Cell(i).m_nKind;
            });
        ASSERT_NO_FATAL_FAILURE(DragShift(driver, shift, 2.5f));
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                EXPECT_EQ(Match3Of(world)->m_nPhase, MATCH3_PHASE_REMOVE);
                // Matched pieces keep their kinds until the fall.
                const CMatch3Board& board = Match3Of(world)->m_board;
                for (uint32_t i = 0; i < board.CellCount(); ++i)
                    EXPECT_EQ(board.Cell(i).m_nKind, expected[i]) << i;
            });
        if (move == 0)
        {
            EXPECT_TRUE(driver.SaveFrame(Output("match3_shift.png")));
        }
        ASSERT_TRUE(RunUntilResting(driver));
    }
    driver.Do(
        [&score](CHiddenObjectsWorld* world)
        {
            EXPECT_TRUE(Match3Of(world)->m_score.IsGoalReached());
            score = Match3Of(world)->m_score.Score();
        });
    EXPECT_EQ(score, 240);

    // The goal leads straight back to the more-bonus page, with no done screen.
    bool doneScreen = false;
    for (int i = 0; i < 300 && driver.State() != GAME_STATE_MORE_BONUS; ++i)
    {
        doneScreen = doneScreen || driver.State() == GAME_STATE_MINIGAME_DONE;
        ASSERT_TRUE(driver.RunFrames(1));
    }
    EXPECT_FALSE(doneScreen);
    EXPECT_EQ(driver.State(), GAME_STATE_MORE_BONUS);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
