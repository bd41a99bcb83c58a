// The bonus boards seen as they are played: a wooden frame lies round each board, drawn over what is under
// it while a line of the board is dragged; the sliding jigsaw's picture shows through its free cell as a dark
// shadow that stands out from every piece turned face up, and a piece dragged part of the way towards that
// cell follows the pointer along its row or its column.
#include "game/minigames/jigsaw_level.h"
#include "game/minigames/match3.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/jigsaw_drive.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace
{
constexpr int32_t SLIDING_JIGSAW = 9;
constexpr int32_t MATCH3 = 10;
constexpr int32_t SHIFTING_JIGSAW = 11;
// Points this far past a board's edge lie on its frame (24 units wide) or beyond it on the table.
constexpr float kOnFrame = 10.0f;
constexpr float kPastFrame = 34.0f;

std::string Output(const std::string& name)
{
    return TestOutputFolder("bonus_frames") + name;
}

using Rgb = std::array<int, 3>;

Rgb Pixel(const CGameDriver::Frame& frame, float x, float y)
{
    const auto pixel = frame.At(static_cast<int>(x), static_cast<int>(y));
    return pixel ? Rgb{(*pixel)[0], (*pixel)[1], (*pixel)[2]} : Rgb{-1, -1, -1};
}

// The mean colour of the square of that half side round the point.
Rgb Mean(const CGameDriver::Frame& frame, float x, float y, float half)
{
    Rgb sum = {0, 0, 0};
    int count = 0;
    for (int dy = static_cast<int>(-half); dy <= static_cast<int>(half); dy += 2)
        for (int dx = static_cast<int>(-half); dx <= static_cast<int>(half); dx += 2)
        {
            const Rgb p = Pixel(frame, x + static_cast<float>(dx), y + static_cast<float>(dy));
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
            ++count;
        }
    return {sum[0] / count, sum[1] / count, sum[2] / count};
}

int Brightness(const Rgb& c)
{
    return c[0] + c[1] + c[2];
}

int Distance(const Rgb& a, const Rgb& b)
{
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
}

// A row held by the pointer: pressed at the cell's centre and moved that many cells right, a frame drawn.
// The two points past the board's right edge at the row's height, on the frame and beyond it on the
// ground, read before and while the row is held.
struct EdgeLook
{
    Rgb onFrame[2];
    Rgb pastFrame[2];
};

EdgeLook HoldRowRight(CGameDriver& driver, const float* cell, float rightEdge, float cells, float width,
                      const std::string& picture)
{
    EdgeLook look{};
    CGameDriver::Frame frame = driver.ReadFrame();
    look.onFrame[0] = Pixel(frame, rightEdge + kOnFrame, cell[1]);
    look.pastFrame[0] = Pixel(frame, rightEdge + kPastFrame, cell[1]);
    driver.Press(cell[0], cell[1]);
    EXPECT_TRUE(driver.RunFrames(1));
    for (int step = 1; step <= 4; ++step)
        driver.Move(cell[0] + cells * width * static_cast<float>(step) / 4.0f, cell[1], true);
    EXPECT_TRUE(driver.RunFrames(1));
    frame = driver.ReadFrame();
    look.onFrame[1] = Pixel(frame, rightEdge + kOnFrame, cell[1]);
    look.pastFrame[1] = Pixel(frame, rightEdge + kPastFrame, cell[1]);
    EXPECT_TRUE(driver.SaveFrame(Output(picture)));
    // Back where it was pressed before the release: nothing moves.
    driver.Move(cell[0], cell[1], true);
    EXPECT_TRUE(driver.RunFrames(1));
    driver.Release(cell[0], cell[1]);
    EXPECT_TRUE(driver.RunFrames(2));
    return look;
}

void ExpectFrameOverRow(const EdgeLook& look)
{
    EXPECT_GT(Distance(look.onFrame[0], look.pastFrame[0]), 60)
        << "no frame beside the board: " << Distance(look.onFrame[0], look.pastFrame[0]);
    EXPECT_EQ(look.onFrame[1], look.onFrame[0]) << "the frame is not drawn over the held row";
    EXPECT_EQ(look.pastFrame[1], look.pastFrame[0]);
}

TEST(BonusFramesRun, AFrameLiesRoundTheBoardWhileARowIsHeld)
{
    {
        SCOPED_TRACE("shifting jigsaw");
        CGameDriver driver;
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, SHIFTING_JIGSAW));
        const CJigsawBoard dealt = JigsawBoardAt(driver, SHIFTING_JIGSAW);
        const uint32_t columns = dealt.m_nColumns;
        float cell[3] = {}, size[2] = {}, last[3] = {};
        JigsawCellCentre(driver, SHIFTING_JIGSAW, columns, cell, size);
        JigsawCellCentre(driver, SHIFTING_JIGSAW, 2 * columns - 1, last);
        const EdgeLook look = HoldRowRight(driver, cell, last[0] + size[0] / 2.0f, 0.5f, size[0],
                                           "shifting_jigsaw_row_held.png");
        ExpectFrameOverRow(look);
        const CJigsawBoard after = JigsawBoardAt(driver, SHIFTING_JIGSAW);
        for (uint32_t i = 0; i < dealt.CellCount(); ++i)
            EXPECT_EQ(after.m_aCells[i].m_nPiece, dealt.m_aCells[i].m_nPiece) << i;
        EXPECT_EQ(driver.Quit(), 0);
    }
    {
        SCOPED_TRACE("match-three");
        CGameDriver driver;
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, MATCH3));
        ASSERT_TRUE(CMiniGameRun::RunUntilMatch3Rests(driver, MATCH3));
        std::vector<uint16_t> dealt;
        float cell[3] = {}, last[3] = {}, width = 0.0f;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CMatch3* level = LevelOf<CMatch3>(world, MATCH3);
                dealt = Match3Kinds(world, MATCH3);
                level->CellCentre(1, 2, cell);
                level->CellCentre(static_cast<int32_t>(level->m_board.Width()) - 1, 2, last);
                width = level->m_geometry.m_fCellWidth;
            });
        const EdgeLook look =
            HoldRowRight(driver, cell, last[0] + width / 2.0f, 0.75f, width, "match3_row_held.png");
        ExpectFrameOverRow(look);
        ASSERT_TRUE(CMiniGameRun::RunUntilMatch3Rests(driver, MATCH3));
        driver.Do([&](CHiddenObjectsWorld* world) { EXPECT_EQ(Match3Kinds(world, MATCH3), dealt); });
        EXPECT_EQ(driver.Quit(), 0);
    }
}

// A press on the cell, the pointer moved that many cells along and a frame drawn; the pressed cell's
// drag directions and the board's offset while it is held.
void HoldPiece(CGameDriver& driver, uint32_t cell, float columns, float rows, uint8_t* directions,
               float* offset)
{
    float from[3] = {}, size[2] = {};
    JigsawCellCentre(driver, SLIDING_JIGSAW, cell, from, size);
    driver.Press(from[0], from[1]);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Move(from[0] + columns * size[0], from[1] + rows * size[1], true);
    ASSERT_TRUE(driver.RunFrames(1));
    const CJigsawBoard board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    *directions = board.m_aCells[cell].m_nDragDirections;
    offset[0] = board.m_vDragOffset[0] / size[0];
    offset[1] = board.m_vDragOffset[1] / size[1];
}

void Drop(CGameDriver& driver, uint32_t cell, float columns, float rows)
{
    float from[3] = {}, size[2] = {};
    JigsawCellCentre(driver, SLIDING_JIGSAW, cell, from, size);
    driver.Move(from[0] + columns * size[0], from[1] + rows * size[1], true);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Release(from[0] + columns * size[0], from[1] + rows * size[1]);
    ASSERT_TRUE(driver.RunFrames(2));
}

TEST(BonusFramesRun, TheSlidingJigsawsFreeCellShowsThePictureAndAHeldPieceFollowsThePointer)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, SLIDING_JIGSAW));
    CJigsawBoard board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    const uint32_t columns = board.m_nColumns;
    const uint32_t free = JigsawFreeCell(board);
    ASSERT_NE(free, UINT32_MAX);

    // The free cell shows the picture's part there, not the cork table round the frame.
    float centre[3] = {}, size[2] = {}, corner[3] = {};
    JigsawCellCentre(driver, SLIDING_JIGSAW, free, centre, size);
    JigsawCellCentre(driver, SLIDING_JIGSAW, 0, corner);
    const CGameDriver::Frame frame = driver.ReadFrame();
    const Rgb table = Mean(frame, corner[0] - size[0], corner[1] - size[1] / 2.0f, size[1] / 4.0f);
    EXPECT_GT(Distance(Mean(frame, centre[0], centre[1], size[1] / 4.0f), table), 60);
    EXPECT_TRUE(driver.SaveFrame(Output("sliding_jigsaw_free_cell.png")));

    // The piece beside the free cell held halfway along its row: it may go towards the free cell only, and
    // is drawn half across it; dropped past the middle it lies there.
    const bool fromLeft = free % columns > 0;
    const uint32_t beside = fromLeft ? free - 1 : free + 1;
    const float toward = fromLeft ? 0.5f : -0.5f;
    uint8_t directions = 0;
    float offset[2] = {};
    ASSERT_NO_FATAL_FAILURE(HoldPiece(driver, beside, toward, 0.0f, &directions, offset));
    EXPECT_EQ(directions, fromLeft ? JIGSAW_DRAG_RIGHT : JIGSAW_DRAG_LEFT);
    EXPECT_NEAR(offset[0], toward, 0.05f);
    EXPECT_EQ(offset[1], 0.0f);
    EXPECT_TRUE(driver.SaveFrame(Output("sliding_jigsaw_held_along_row.png")));
    const uint16_t piece = board.m_aCells[beside].m_nPiece;
    ASSERT_NO_FATAL_FAILURE(Drop(driver, beside, 2.0f * toward * 0.9f, 0.0f));
    board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    EXPECT_EQ(board.m_aCells[free].m_nPiece, piece);
    ASSERT_TRUE(board.HoldsHole(beside));

    // The same along the column of the cell freed now, held back short of the middle: it goes back.
    const bool fromAbove = beside >= columns;
    const uint32_t upright = fromAbove ? beside - columns : beside + columns;
    const float down = fromAbove ? 0.5f : -0.5f;
    ASSERT_NO_FATAL_FAILURE(HoldPiece(driver, upright, 0.0f, down, &directions, offset));
    EXPECT_EQ(directions, fromAbove ? JIGSAW_DRAG_DOWN : JIGSAW_DRAG_UP);
    EXPECT_EQ(offset[0], 0.0f);
    EXPECT_NEAR(offset[1], down, 0.05f);
    EXPECT_TRUE(driver.SaveFrame(Output("sliding_jigsaw_held_along_column.png")));
    const uint16_t still = board.m_aCells[upright].m_nPiece;
    ASSERT_NO_FATAL_FAILURE(Drop(driver, upright, 0.0f, down * 0.6f));
    board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    EXPECT_EQ(board.m_aCells[upright].m_nPiece, still);
    EXPECT_TRUE(board.HoldsHole(beside));
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(BonusFramesRun, TheSlidingJigsawsFreeCellStandsOutOnceEveryPieceIsFaceUp)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, SLIDING_JIGSAW));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, JIGSAW_BUTTON_FLIP + 1));
    CJigsawBoard board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    for (uint32_t cell = 0; cell < board.CellCount(); ++cell)
        if (board.m_aCells[cell].m_bFaceDown != 0 && !board.HoldsHole(cell))
        {
            ASSERT_NO_FATAL_FAILURE(ClickJigsawCell(driver, SLIDING_JIGSAW, cell));
        }
    board = JigsawBoardAt(driver, SLIDING_JIGSAW);
    const uint32_t free = JigsawFreeCell(board);
    ASSERT_NE(free, UINT32_MAX);

    // Every piece shows the picture; the free cell its shadow, far darker than any of them (the clock's
    // grey centre is the darkest piece).
    const CGameDriver::Frame frame = driver.ReadFrame();
    float centre[3] = {}, size[2] = {};
    JigsawCellCentre(driver, SLIDING_JIGSAW, free, centre, size);
    const int shadow = Brightness(Mean(frame, centre[0], centre[1], size[1] / 3.0f));
    for (uint32_t cell = 0; cell < board.CellCount(); ++cell)
        if (cell != free)
        {
            EXPECT_EQ(board.m_aCells[cell].m_bFaceDown, 0) << cell;
            JigsawCellCentre(driver, SLIDING_JIGSAW, cell, centre);
            EXPECT_GT(Brightness(Mean(frame, centre[0], centre[1], size[1] / 3.0f)), shadow + 150) << cell;
        }
    EXPECT_TRUE(driver.SaveFrame(Output("sliding_jigsaw_face_up.png")));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
