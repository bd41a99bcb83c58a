#include "game/minigames/sliding_board.h"
#include "tools/file_writers/minigame_record_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Shapes: 0 a single cell moving both ways, 1 two cells side by side moving along the row, 2 two cells
// one over the other moving along the column, 3 a single cell that cannot move.
const std::vector<SlidingShape> SHAPES = {
    {{{0, 0}}, SLIDING_MOVE_ROW | SLIDING_MOVE_COLUMN},
    {{{0, 0}, {1, 0}}, SLIDING_MOVE_ROW},
    {{{0, 0}, {0, 1}}, SLIDING_MOVE_COLUMN},
    {{{0, 0}}, 0},
};

// A layout drawn as the record writer draws it: '.' free, letters pieces (upper case with the goal mark),
// '+' a target; the shapes are given by piece number.
SlidingLayout Draw(const std::vector<std::string>& rows, const std::string& shapes)
{
    SlidingLayout layout{{}, SLIDING_EXIT_RIGHT};
    for (const SlidingTileInput& t : DrawSlidingLayout(rows, shapes))
        layout.m_tiles.push_back({t[0], t[1], t[2], t[3], t[4], t[5]});
    return layout;
}

struct RangeCase
{
    const char* what;
    std::vector<std::string> rows;
    uint32_t column, row;
    SlidingRange range;
};

TEST(SlidingBoardTest, DragRangeRunsToTheWallsAndToOtherPieces)
{
    // Shapes by piece letter: a single, b pair across, c pair down, d fixed, e single.
    const std::string shapes = "01230";
    const RangeCase cases[] = {
        {"a single in the open", {"....", ".a..", "...."}, 1, 1, {-1, -1, 2, 1}},
        {"a pair across against the walls", {"bb..", "....", "...."}, 1, 0, {0, 0, 2, 0}},
        {"a pair across stopped by a piece", {".bb.a", "....."}, 1, 0, {-1, 0, 1, 0}},
        {"a pair down from its lower cell", {"..", "c.", "c.", ".."}, 0, 2, {0, -1, 0, 1}},
        {"a pair down stopped by a piece below", {"c.", "c.", "a."}, 0, 0, {0, 0, 0, 0}},
        {"no movement bit", {"...", ".d.", "..."}, 1, 1, {0, 0, 0, 0}},
        {"boxed in", {".a.", "aea"}, 1, 1, {0, 0, 0, 0}},
        {"a free cell", {"a.", ".."}, 1, 1, {0, 0, 0, 0}},
    };
    for (const RangeCase& c : cases)
    {
        CSlidingBoard board;
        const SlidingLayout layout = Draw(c.rows, shapes);
        board.Reset(static_cast<uint32_t>(c.rows[0].size()), static_cast<uint32_t>(c.rows.size()), &SHAPES,
                    layout);
        const SlidingRange r = board.ComputeDragRange(c.column, c.row);
        EXPECT_EQ(r.m_nMinX, c.range.m_nMinX) << c.what;
        EXPECT_EQ(r.m_nMinY, c.range.m_nMinY) << c.what;
        EXPECT_EQ(r.m_nMaxX, c.range.m_nMaxX) << c.what;
        EXPECT_EQ(r.m_nMaxY, c.range.m_nMaxY) << c.what;
    }
}

TEST(SlidingBoardTest, APieceMovesWholeAndTheCellsItLeavesKeepTheirFlags)
{
    CSlidingBoard board;
    const SlidingLayout layout = Draw({"BB..", "...."}, "01");
    board.Reset(4, 2, &SHAPES, layout);
    EXPECT_FALSE(board.MovePiece(1, 3, 0)); // past the wall
    ASSERT_TRUE(board.MovePiece(1, 2, 0));
    EXPECT_TRUE(board.IsFree(0));
    EXPECT_TRUE(board.IsFree(1));
    EXPECT_EQ(board.Tiles()[0].m_nFlags, SLIDING_GOAL);
    const SlidingTile& moved = board.Tile(2, 0);
    EXPECT_EQ(moved.m_nAnchorColumn, 2);
    EXPECT_EQ(moved.m_nAnchorRow, 0);
    EXPECT_EQ(moved.m_nPiece, 1);
    EXPECT_EQ(board.Tile(3, 0).m_nAnchorColumn, 2);
    EXPECT_EQ(board.Tile(3, 0).m_nFlags, SLIDING_GOAL);
}

TEST(SlidingBoardTest, SolvedNeedsAGoalPieceOnEveryTarget)
{
    CSlidingBoard board;
    // Target cells 2 and 3; the goal pair starts on 0 and 1.
    const SlidingLayout layout = Draw({"BB.+.+", "...."}, "01");
    board.Reset(4, 2, &SHAPES, layout);
    EXPECT_FALSE(board.IsSolved(layout));
    ASSERT_TRUE(board.MovePiece(0, 1, 0));
    EXPECT_FALSE(board.IsSolved(layout)); // one target still empty
    ASSERT_TRUE(board.MovePiece(1, 1, 0));
    EXPECT_TRUE(board.IsSolved(layout));
    // Moving off again vacates a target, whose cell keeps the goal mark: not solved.
    ASSERT_TRUE(board.MovePiece(2, -1, 0));
    EXPECT_EQ(board.Tiles()[3].m_nFlags, SLIDING_GOAL);
    EXPECT_FALSE(board.IsSolved(layout));
    // A goal mark of another piece does not count either: only goal pieces do.
    const SlidingLayout plain = Draw({"a+.BB", "...."}, "01");
    board.Reset(4, 2, &SHAPES, plain);
    EXPECT_FALSE(board.IsSolved(plain));

    const SlidingLayout noTargets = Draw({"a...", "...."}, "0");
    board.Reset(4, 2, &SHAPES, noTargets);
    EXPECT_TRUE(board.IsSolved(noTargets));
}

TEST(SlidingBoardTest, LayoutsWhosePiecesDoNotMatchTheirShapesAreRefused)
{
    const SlidingLayout good = Draw({"bb.", "c.a", "c.."}, "0122");
    EXPECT_TRUE(CSlidingBoard::IsLayoutValid(3, 3, SHAPES, good.m_tiles));
    EXPECT_FALSE(CSlidingBoard::IsLayoutValid(3, 2, SHAPES, good.m_tiles)); // wrong size

    struct Broken
    {
        const char* what;
        uint32_t cell;
        void (*change)(SlidingTile&);
    } const broken[] = {
        {"shape past the count", 0, [](SlidingTile& t) { t.m_nShape = 9; }},
        {"a cell missing from its piece", 1, [](SlidingTile& t) { t.m_nSprite = SLIDING_FREE; }},
        {"an anchor off the board", 5, [](SlidingTile& t) { t.m_nAnchorColumn = 7; }},
        {"two groups with one piece number", 5, [](SlidingTile& t) { t.m_nPiece = 1; }},
        {"a cell its shape does not hold", 4, [](SlidingTile& t) { t = {2, 1, 0, 0, 0, 0}; }},
    };
    for (const Broken& b : broken)
    {
        SlidingLayout bad = good;
        b.change(bad.m_tiles[b.cell]);
        EXPECT_FALSE(CSlidingBoard::IsLayoutValid(3, 3, SHAPES, bad.m_tiles)) << b.what;
    }
}
} // namespace
