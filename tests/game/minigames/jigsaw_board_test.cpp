// The jigsaw board without a level: the hole's neighbours, the moves and line shifts, the shuffle, the
// solved test and the click and drag gestures.
#include "game/minigames/jigsaw_board.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
// Cells of 100 x 100 from (10, 20).
const JigsawGeometry kGeometry = {100.0f, 100.0f, 10.0f, 20.0f};
const float kNoCamera[3] = {0.0f, 0.0f, 0.0f};

std::vector<uint16_t> Pieces(const CJigsawBoard& board)
{
    std::vector<uint16_t> pieces;
    for (const JigsawCell& cell : board.m_aCells)
        pieces.push_back(cell.m_nPiece);
    return pieces;
}

// A board whose hole piece lies on the given cell (swapped with that cell's piece).
CJigsawBoard BoardWithHoleAt(uint8_t columns, uint8_t rows, uint16_t hole, uint32_t cell, uint16_t flags)
{
    CJigsawBoard board;
    board.Reset(columns, rows, hole, flags);
    std::swap(board.m_aCells[hole], board.m_aCells[cell]);
    return board;
}

// Screen centre of a cell.
float CentreX(uint32_t column)
{
    return kGeometry.m_fOriginX + (column + 0.5f) * kGeometry.m_fCellWidth;
}
float CentreY(uint32_t row)
{
    return kGeometry.m_fOriginY + (row + 0.5f) * kGeometry.m_fCellHeight;
}

// A press on a cell, a move by (dx, dy) in steps of 10 units, and the release.
JigsawPlay Drag(CJigsawBoard& board, JigsawTool tool, uint32_t column, uint32_t row, float dx, float dy,
                bool* pressed)
{
    float x = CentreX(column);
    float y = CentreY(row);
    board.Press(kGeometry, kNoCamera, tool, x, y);
    const int steps = 10;
    for (int i = 0; i < steps; ++i)
    {
        x += dx / steps;
        y += dy / steps;
        board.Move(kGeometry, kNoCamera, tool, x, y);
    }
    return board.Release(kGeometry, tool, pressed);
}

TEST(JigsawBoard, HoleNeighboursStopAtTheEdges)
{
    struct Case
    {
        uint32_t holeCell, column, row;
        uint8_t bits;
    };
    // A 3 x 2 board, hole piece 0.
    const Case cases[] = {
        {1, 0, 0, JIGSAW_DRAG_RIGHT},
        {1, 2, 0, JIGSAW_DRAG_LEFT},
        {1, 1, 1, JIGSAW_DRAG_UP},
        {4, 1, 0, JIGSAW_DRAG_DOWN},
        // Cell 2 ends row 0: the first cell of row 1 is not its neighbour, nor the other way round.
        {2, 0, 1, 0},
        {3, 2, 0, 0},
        {5, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        const CJigsawBoard board = BoardWithHoleAt(3, 2, 0, c.holeCell, JIGSAW_TOOL_SLIDE);
        EXPECT_EQ(board.GetHoleNeighbours(c.column, c.row), c.bits) << c.holeCell << " " << c.column;
    }
    CJigsawBoard none;
    none.Reset(3, 2, JIGSAW_NO_HOLE, JIGSAW_TOOL_SLIDE);
    EXPECT_EQ(none.GetHoleNeighbours(1, 0), 0);
}

TEST(JigsawBoard, SlidesNeedTheirDirectionFlag)
{
    struct Case
    {
        uint16_t flags;
        uint32_t column, row; // clicked; the hole lies on cell 4 (1, 1) of a 3 x 3 board
        bool moves;
    };
    const uint16_t h = JIGSAW_MOVE_HORIZONTAL;
    const uint16_t v = JIGSAW_MOVE_VERTICAL;
    const Case cases[] = {
        {h, 0, 1, true},  {h, 1, 0, false},    {v, 1, 0, true},
        {v, 2, 1, false}, {h | v, 1, 2, true}, {h | v, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        CJigsawBoard board = BoardWithHoleAt(3, 3, 0, 4, JIGSAW_TOOL_SLIDE | c.flags);
        const uint32_t clicked = board.CellIndex(c.column, c.row);
        const uint16_t piece = board.m_aCells[clicked].m_nPiece;
        EXPECT_EQ(board.SlideToHole(c.column, c.row), c.moves) << c.flags << " " << clicked;
        if (c.moves)
        {
            EXPECT_EQ(board.m_aCells[4].m_nPiece, piece);
            EXPECT_TRUE(board.HoldsHole(clicked));
            EXPECT_EQ(board.m_nAnimation, JIGSAW_ANIM_SLIDE);
            EXPECT_EQ(board.m_nAnimationCell, static_cast<int32_t>(clicked));
            EXPECT_EQ(board.m_nOtherCell, 4);
        }
        else
            EXPECT_EQ(board.m_nAnimation, JIGSAW_ANIM_NONE);
    }
}

TEST(JigsawBoard, LineShiftsAreCyclic)
{
    CJigsawBoard board;
    board.Reset(4, 3, JIGSAW_NO_HOLE, 0);
    const std::vector<uint16_t> start = Pieces(board);
    board.ShiftColumn(1, 3);
    board.ShiftRow(2, 4);
    EXPECT_EQ(Pieces(board), start);
    board.ShiftColumn(1, 1);
    EXPECT_EQ(Pieces(board), (std::vector<uint16_t>{0, 9, 2, 3, 4, 1, 6, 7, 8, 5, 10, 11}));
    board.ShiftRow(0, 3);
    EXPECT_EQ(Pieces(board), (std::vector<uint16_t>{9, 2, 3, 0, 4, 1, 6, 7, 8, 5, 10, 11}));
    board.ShiftRow(0, 1);
    board.ShiftColumn(1, 2);
    EXPECT_EQ(Pieces(board), start);
}

TEST(JigsawBoard, SolvedTestIgnoresTheHoleCell)
{
    CJigsawBoard board;
    board.Reset(2, 2, 3, JIGSAW_TOOL_ROTATE);
    EXPECT_TRUE(board.IsSolved());
    board.m_aCells[3].m_nTurns = 2;
    board.m_aCells[3].m_bFaceDown = 1;
    EXPECT_TRUE(board.IsSolved());
    board.RotateCell(1);
    EXPECT_FALSE(board.IsSolved());
    board.Reset(2, 2, JIGSAW_NO_HOLE, 0);
    board.FlipCell(3);
    EXPECT_FALSE(board.IsSolved());
    board.Reset(0, 0, JIGSAW_NO_HOLE, 0);
    EXPECT_TRUE(board.IsSolved());
}

TEST(JigsawBoard, ShuffleEndsUnsolvedWhenAMoveCan)
{
    const uint16_t h = JIGSAW_MOVE_HORIZONTAL;
    const uint16_t v = JIGSAW_MOVE_VERTICAL;
    struct Case
    {
        uint8_t columns, rows;
        uint16_t hole, flags;
        uint8_t count;
    };
    const Case cases[] = {
        {3, 3, 8, JIGSAW_TOOL_SLIDE | h | v, 20},
        // Shifts of a whole line's length change nothing; one move a pass must still end unsolved.
        {2, 2, JIGSAW_NO_HOLE, JIGSAW_TOOL_SLIDE | JIGSAW_SHIFT_LINES | h | v, 1},
        {3, 2, JIGSAW_NO_HOLE, JIGSAW_TOOL_SWAP, 0},
        // A turn or turn-over may fall on the free cell, which the test ignores.
        {2, 1, 0, JIGSAW_TOOL_ROTATE, 1},
        {2, 1, 1, JIGSAW_TOOL_FLIP, 1},
        {1, 3, 0, JIGSAW_TOOL_SLIDE | v, 1},
        {4, 4, 5, JIGSAW_TOOL_SWAP | JIGSAW_TOOL_ROTATE | JIGSAW_TOOL_FLIP | JIGSAW_TOOL_SLIDE | h, 6},
    };
    for (const Case& c : cases)
        for (uint32_t seed = 1; seed <= 40; ++seed)
        {
            std::mt19937 generator(seed);
            CJigsawBoard board;
            board.Reset(c.columns, c.rows, c.hole, c.flags);
            board.Shuffle(c.count, [&generator] { return static_cast<uint32_t>(generator()); });
            EXPECT_FALSE(board.IsSolved()) << c.flags << " seed " << seed;
            EXPECT_EQ(board.m_nAnimation, JIGSAW_ANIM_NONE);
            std::vector<uint16_t> pieces = Pieces(board);
            std::sort(pieces.begin(), pieces.end());
            for (uint32_t k = 0; k < pieces.size(); ++k)
                EXPECT_EQ(pieces[k], k);
        }
}

TEST(JigsawBoard, ShuffleWithoutAnyMoveKeepsTheOrder)
{
    struct Case
    {
        uint16_t hole, flags;
    };
    // No flags; a slide with no direction; a hole move with no hole and no other tool.
    const Case cases[] = {
        {4, 0}, {4, JIGSAW_TOOL_SLIDE}, {JIGSAW_NO_HOLE, JIGSAW_TOOL_SLIDE | JIGSAW_MOVE_HORIZONTAL}};
    for (const Case& c : cases)
    {
        int draws = 0;
        CJigsawBoard board;
        board.Reset(3, 3, c.hole, c.flags);
        board.Shuffle(5, [&draws] { return static_cast<uint32_t>(++draws * 0x9E3779B9u); });
        EXPECT_TRUE(board.IsSolved()) << c.flags;
    }
}

TEST(JigsawBoard, CellAtIsStrictlyInside)
{
    CJigsawBoard board;
    board.Reset(3, 2, JIGSAW_NO_HOLE, 0);
    const float camera[3] = {5.0f, -5.0f, 0.0f};
    struct Case
    {
        float x, y;
        bool hit;
        uint32_t column, row;
    };
    const Case cases[] = {
        {16.0f, 16.0f, true, 0, 0},   {314.0f, 214.0f, true, 2, 1}, {115.0f, 50.0f, false, 0, 0},
        {60.0f, 115.0f, false, 0, 0}, {15.0f, 50.0f, false, 0, 0},  {320.0f, 50.0f, false, 0, 0},
        {116.0f, 116.0f, true, 1, 1},
    };
    for (const Case& c : cases)
    {
        uint32_t column = 99;
        uint32_t row = 99;
        EXPECT_EQ(board.CellAt(kGeometry, camera, c.x, c.y, &column, &row), c.hit) << c.x << "," << c.y;
        if (c.hit)
        {
            EXPECT_EQ(column, c.column);
            EXPECT_EQ(row, c.row);
        }
    }
}

TEST(JigsawBoard, ClicksPlayTheChosenTool)
{
    CJigsawBoard board =
        BoardWithHoleAt(3, 3, 8, 8, JIGSAW_TOOL_SWAP | JIGSAW_TOOL_ROTATE | JIGSAW_TOOL_FLIP);
    auto click = [&board](JigsawTool tool, uint32_t cell)
    { return board.Click(kGeometry, kNoCamera, tool, CentreX(cell % 3), CentreY(cell / 3)); };
    // The free cell takes no click; a second click on the selection clears it.
    EXPECT_EQ(click(JIGSAW_CHOSEN_SWAP, 8), JIGSAW_PLAY_NONE);
    EXPECT_EQ(click(JIGSAW_CHOSEN_SWAP, 1), JIGSAW_PLAY_NONE);
    EXPECT_EQ(board.m_nSelectedCell, 1);
    EXPECT_EQ(click(JIGSAW_CHOSEN_SWAP, 1), JIGSAW_PLAY_NONE);
    EXPECT_EQ(board.m_nSelectedCell, JIGSAW_NO_SELECTION);
    EXPECT_EQ(click(JIGSAW_CHOSEN_SWAP, 1), JIGSAW_PLAY_NONE);
    EXPECT_EQ(click(JIGSAW_CHOSEN_SWAP, 5), JIGSAW_PLAY_MOVED);
    EXPECT_EQ(board.m_aCells[1].m_nPiece, 5);
    EXPECT_EQ(board.m_aCells[5].m_nPiece, 1);
    EXPECT_EQ(board.m_nSelectedCell, JIGSAW_NO_SELECTION);
    EXPECT_EQ(board.m_nAnimation, JIGSAW_ANIM_SWAP);
    EXPECT_EQ(click(JIGSAW_CHOSEN_ROTATE, 2), JIGSAW_PLAY_MOVED);
    EXPECT_EQ(board.m_aCells[2].m_nTurns, 1);
    EXPECT_EQ(click(JIGSAW_CHOSEN_FLIP, 2), JIGSAW_PLAY_MOVED);
    EXPECT_EQ(board.m_aCells[2].m_bFaceDown, 1);
    // The slide tool is not offered on this board.
    EXPECT_EQ(click(JIGSAW_CHOSEN_SLIDE, 7), JIGSAW_PLAY_NONE);

    // With a selection, a tool the board lacks moves nothing.
    CJigsawBoard plain;
    plain.Reset(3, 3, JIGSAW_NO_HOLE, JIGSAW_TOOL_ROTATE);
    plain.m_nSelectedCell = 0;
    EXPECT_EQ(plain.Click(kGeometry, kNoCamera, JIGSAW_CHOSEN_SWAP, CentreX(1), CentreY(0)),
              JIGSAW_PLAY_NONE);
    EXPECT_EQ(plain.m_nSelectedCell, 1);
}

TEST(JigsawBoard, PressMarksThePiecesBetweenItAndTheHole)
{
    // 4 x 1, hole on cell 0: pressing cell 3 lets cells 1 to 3 move left.
    CJigsawBoard board = BoardWithHoleAt(4, 1, 3, 0, JIGSAW_TOOL_SLIDE | JIGSAW_MOVE_HORIZONTAL);
    board.Press(kGeometry, kNoCamera, JIGSAW_CHOSEN_SLIDE, CentreX(3), CentreY(0));
    std::vector<uint8_t> bits;
    for (const JigsawCell& cell : board.m_aCells)
        bits.push_back(cell.m_nDragDirections);
    EXPECT_EQ(bits, (std::vector<uint8_t>{0, JIGSAW_DRAG_LEFT, JIGSAW_DRAG_LEFT, JIGSAW_DRAG_LEFT}));
    EXPECT_EQ(board.m_nDragColumn, 3);
    // A neighbour of the hole moves alone.
    board.Press(kGeometry, kNoCamera, JIGSAW_CHOSEN_SLIDE, CentreX(1), CentreY(0));
    EXPECT_EQ(board.m_aCells[1].m_nDragDirections, JIGSAW_DRAG_LEFT);
    EXPECT_EQ(board.m_aCells[3].m_nDragDirections, 0);
    // The free cell cannot be pressed.
    board.Press(kGeometry, kNoCamera, JIGSAW_CHOSEN_SLIDE, CentreX(0), CentreY(0));
    EXPECT_EQ(board.m_nDragColumn, -1);
}

TEST(JigsawBoard, DropsSlideTheLineTowardsTheFreeCell)
{
    const uint16_t flags = JIGSAW_TOOL_SLIDE | JIGSAW_MOVE_HORIZONTAL | JIGSAW_MOVE_VERTICAL;
    struct Case
    {
        uint32_t holeCell, column, row;
        float dx, dy;
        JigsawPlay play;
        std::vector<uint16_t> pieces; // of a 3 x 3 board, hole piece 8
    };
    const Case cases[] = {
        // Pressed (2, 1) with the hole on (0, 1): both pieces move left.
        {3, 2, 1, -70.0f, 0.0f, JIGSAW_PLAY_MOVED, {0, 1, 2, 4, 5, 8, 6, 7, 3}},
        {5, 0, 1, 70.0f, 0.0f, JIGSAW_PLAY_MOVED, {0, 1, 2, 8, 3, 4, 6, 7, 5}},
        {1, 1, 2, 0.0f, -70.0f, JIGSAW_PLAY_MOVED, {0, 4, 2, 3, 7, 5, 6, 8, 1}},
        // Within half a cell: nothing.
        {3, 2, 1, -40.0f, 0.0f, JIGSAW_PLAY_NONE, {0, 1, 2, 8, 4, 5, 6, 7, 3}},
    };
    for (const Case& c : cases)
    {
        CJigsawBoard board = BoardWithHoleAt(3, 3, 8, c.holeCell, flags);
        bool pressed = false;
        EXPECT_EQ(Drag(board, JIGSAW_CHOSEN_SLIDE, c.column, c.row, c.dx, c.dy, &pressed), c.play)
            << c.holeCell << " " << c.dx << "," << c.dy;
        EXPECT_TRUE(pressed);
        EXPECT_EQ(Pieces(board), c.pieces) << c.holeCell << " " << c.dx << "," << c.dy;
        EXPECT_EQ(board.m_nDragColumn, -1);
        EXPECT_EQ(board.m_vDragOffset[0], 0.0f);
    }
    // The right direction on the wrong side of the free cell: nothing moves, yet it is a move.
    CJigsawBoard row = BoardWithHoleAt(4, 1, 3, 1, flags);
    bool pressedRow = false;
    EXPECT_EQ(Drag(row, JIGSAW_CHOSEN_SLIDE, 2, 0, 70.0f, 0.0f, &pressedRow), JIGSAW_PLAY_MOVED);
    EXPECT_EQ(Pieces(row), (std::vector<uint16_t>{0, 3, 2, 1}));

    // Without a hole the slide tool drops nothing.
    CJigsawBoard board;
    board.Reset(3, 3, JIGSAW_NO_HOLE, flags);
    bool pressed = false;
    EXPECT_EQ(Drag(board, JIGSAW_CHOSEN_SLIDE, 1, 0, -70.0f, 0.0f, &pressed), JIGSAW_PLAY_NONE);
    EXPECT_TRUE(board.IsSolved());
}

TEST(JigsawBoard, ShiftDragsLockToTheirFirstDirection)
{
    const uint16_t flags =
        JIGSAW_TOOL_SLIDE | JIGSAW_SHIFT_LINES | JIGSAW_MOVE_HORIZONTAL | JIGSAW_MOVE_VERTICAL;
    struct Case
    {
        float dx, dy;
        std::vector<uint16_t> row0;
    };
    // Row 0 of a 4 x 4 board dragged from cell (3, 0).
    const Case cases[] = {
        {-40.0f, 0.0f, {0, 1, 2, 3}},
        {-60.0f, 0.0f, {1, 2, 3, 0}},
        {-150.0f, 0.0f, {1, 2, 3, 0}},
        {-260.0f, 0.0f, {3, 0, 1, 2}},
        // A drag that starts sideways stays on the row, whatever comes after.
        {-260.0f, 30.0f, {3, 0, 1, 2}},
    };
    for (const Case& c : cases)
    {
        CJigsawBoard board;
        board.Reset(4, 4, JIGSAW_NO_HOLE, flags);
        bool pressed = false;
        Drag(board, JIGSAW_CHOSEN_SLIDE, 3, 0, c.dx, c.dy, &pressed);
        const std::vector<uint16_t> pieces = Pieces(board);
        EXPECT_EQ(std::vector<uint16_t>(pieces.begin(), pieces.begin() + 4), c.row0) << c.dx;
        // No column moved.
        EXPECT_EQ(pieces[7], 7);
        EXPECT_EQ(pieces[15], 15);
    }
    CJigsawBoard board;
    board.Reset(4, 4, JIGSAW_NO_HOLE, flags);
    bool pressed = false;
    Drag(board, JIGSAW_CHOSEN_SLIDE, 1, 1, 0.0f, 80.0f, &pressed);
    EXPECT_EQ(Pieces(board), (std::vector<uint16_t>{0, 13, 2, 3, 4, 1, 6, 7, 8, 5, 10, 11, 12, 9, 14, 15}));
}

TEST(JigsawBoard, AShiftDragWhoseFirstMoveGoesNowhereFollowsTheLineItLocked)
{
    // The move that goes nowhere locks the column with no offset; the column still follows the pointer.
    CJigsawBoard board;
    board.Reset(4, 4, JIGSAW_NO_HOLE,
                JIGSAW_TOOL_SLIDE | JIGSAW_SHIFT_LINES | JIGSAW_MOVE_HORIZONTAL | JIGSAW_MOVE_VERTICAL);
    const float x = CentreX(1);
    float y = CentreY(3);
    board.Press(kGeometry, kNoCamera, JIGSAW_CHOSEN_SLIDE, x, y);
    board.Move(kGeometry, kNoCamera, JIGSAW_CHOSEN_SLIDE, x, y);
    EXPECT_EQ(board.m_nDragRow, -1);
    for (int i = 0; i < 8; ++i)
        board.Move(kGeometry, kNoCamera, JIGSAW_CHOSEN_SLIDE, x, y -= 10.0f);
    EXPECT_EQ(board.m_vDragOffset[1], -80.0f);
    bool pressed = false;
    EXPECT_EQ(board.Release(kGeometry, JIGSAW_CHOSEN_SLIDE, &pressed), JIGSAW_PLAY_MOVED);
    EXPECT_EQ(Pieces(board), (std::vector<uint16_t>{0, 5, 2, 3, 4, 9, 6, 7, 8, 13, 10, 11, 12, 1, 14, 15}));
}

TEST(JigsawBoard, DragsReachTheFarCellsUnderAMovedCamera)
{
    CJigsawBoard board;
    board.Reset(4, 1, JIGSAW_NO_HOLE, JIGSAW_TOOL_SLIDE | JIGSAW_SHIFT_LINES | JIGSAW_MOVE_HORIZONTAL);
    const float camera[3] = {200.0f, 0.0f, 0.0f};
    const float y = CentreY(0);
    board.Press(kGeometry, camera, JIGSAW_CHOSEN_SLIDE, CentreX(0) + 200.0f, y);
    for (float x = CentreX(0) + 200.0f; x <= CentreX(3) + 200.0f; x += 10.0f)
        board.Move(kGeometry, camera, JIGSAW_CHOSEN_SLIDE, x, y);
    EXPECT_EQ(board.m_vDragOffset[0], 300.0f);
    bool pressed = false;
    EXPECT_EQ(board.Release(kGeometry, JIGSAW_CHOSEN_SLIDE, &pressed), JIGSAW_PLAY_MOVED);
    EXPECT_EQ(Pieces(board), (std::vector<uint16_t>{1, 2, 3, 0}));
}
} // namespace
