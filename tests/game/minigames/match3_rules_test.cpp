/*
 * Checks the rules of the match-three board on small boards drawn as text, and the rounding of a
 * drag to whole cells. Each board test draws a board, calls one rule and compares the flagged
 * cells, kinds, states or drops with values worked out by hand. Cells are addressed by column and
 * row or by one index, which is row times width plus column. Rules that change cells leave their
 * result in the shared board, so a later check in the same test depends on the calls before it,
 * until the next drawing or resize. Random deals and refills draw from a generator seeded with a
 * fixed number.
 */
#include "core/random.h"
#include "core/world_private.h"
#include "game/minigames/match3_board.h"
#include "game/minigames/match3_drag.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A board drawn as text: one string per row, a digit per cell giving its kind; 'f' marks a falling piece
// of kind 9 and 'm' a matched piece of kind 8. Every other cell is settled.
class Match3RulesTest : public ::testing::Test
{
protected:
    // Declared before the board, which is built from this pointer; members are built in this order
    // and destroyed in reverse, so the board is never without it.
    std::unique_ptr<CWorldPrivate> m_pPrivate = std::make_unique<CWorldPrivate>();
    CMatch3Board m_board{m_pPrivate.get()};

    // A fixed seed makes the random kinds of a refill the same on each run.
    void SetUp() override { SeedRandom(m_pPrivate.get(), 1234); }

    void Draw(const std::vector<std::string>& rows, uint32_t kinds = 10)
    {
        // The first row sets the width, so a board needs at least one row and all its rows must
        // have the same length.
        const uint32_t width = static_cast<uint32_t>(rows[0].size());
        m_board.Resize(width, static_cast<uint32_t>(rows.size()), kinds, 0);
        for (uint32_t y = 0; y < rows.size(); ++y)
            for (uint32_t x = 0; x < width; ++x)
            {
                Match3Cell& cell = m_board.At(static_cast<int32_t>(x), static_cast<int32_t>(y));
                const char c = rows[y][x];
                cell.m_nState = c == 'f'   ? MATCH3_CELL_FALLING
                                : c == 'm' ? MATCH3_CELL_MATCHED
                                           : MATCH3_CELL_SETTLED;
                // No board with an 'f' or 'm' also uses the digits 8 or 9, so a marked piece
                // cannot match a digit by accident. Neighbouring 'm' cells do share a kind and can
                // form a run together.
                cell.m_nKind = static_cast<uint16_t>(c == 'f' ? 9 : c == 'm' ? 8 : c - '0');
            }
    }

    // The board as text again, with '*' for matched cells.
    std::vector<std::string> Matched() const
    {
        std::vector<std::string> rows;
        for (uint32_t y = 0; y < m_board.Height(); ++y)
        {
            std::string row;
            for (uint32_t x = 0; x < m_board.Width(); ++x)
                row += m_board.At(static_cast<int32_t>(x), static_cast<int32_t>(y)).m_nState ==
                               MATCH3_CELL_MATCHED
                           ? '*'
                           : '.';
            rows.push_back(row);
        }
        return rows;
    }

    // Shows the flags that the last count of moves left in the cells, 'M' for a movable one.
    std::vector<std::string> Movable() const
    {
        std::vector<std::string> rows;
        for (uint32_t y = 0; y < m_board.Height(); ++y)
        {
            std::string row;
            for (uint32_t x = 0; x < m_board.Width(); ++x)
                row +=
                    m_board.At(static_cast<int32_t>(x), static_cast<int32_t>(y)).m_bMovable != 0 ? 'M' : '.';
            rows.push_back(row);
        }
        return rows;
    }
};

struct RunCase
{
    const char* what;
    std::vector<std::string> board;
    bool alongRow;
    // The position being tested, and how far its line is thought to be shifted: with shift s,
    // position p reads the cell at p + s.
    int32_t column, row, shift;
    // The kind imagined at the position. The piece that lies there now does not count, so "11023"
    // tested at column 2 for kind 1 ignores the 0.
    uint32_t kind;
    // Indices of up to two cells that may not take part; such a cell ends the count like a piece
    // of another kind.
    uint32_t a, b;
    bool expected;
};

TEST_F(Match3RulesTest, RunTestsFollowTheShiftedLineAndStopAtEdgesAndExcludedCells)
{
    const uint32_t none = MATCH3_NO_CELL;
    // Each case asks for two neighbours, which with the piece itself make three. For "01100" at
    // column 2 with shift +1, positions 1 and 0 read cells 2 and 1, both of kind 1, so there is a
    // run. For kind 0 on the same line, position 3 reads the 0 in cell 4, but position 4 would
    // read past the end, which leaves one neighbour and no run.
    const RunCase cases[] = {
        {"two on the left", {"11023"}, true, 2, 0, 0, 1, none, none, true},
        {"one each side", {"21013"}, true, 2, 0, 0, 1, none, none, true},
        {"one only", {"21023"}, true, 2, 0, 0, 1, none, none, false},
        {"another kind ends the count", {"01211"}, true, 0, 0, 0, 1, none, none, false},
        {"the row edge ends the count", {"01234"}, true, 0, 0, 0, 1, none, none, false},
        {"an excluded neighbour ends the count", {"11023"}, true, 2, 0, 0, 1, 1, none, false},
        {"an excluded cell beyond the run does not matter", {"11023"}, true, 2, 0, 0, 1, 4, none, true},
        {"a falling piece is passed over", {"1f01"}, true, 2, 0, 0, 1, none, none, true},
        {"a matched piece is passed over", {"1m01"}, true, 2, 0, 0, 1, none, none, true},
        {"shift +1 reads the cells one to the right", {"01100"}, true, 2, 0, 1, 1, none, none, true},
        {"shift +1 stops where the present line ends", {"01100"}, true, 2, 0, 1, 0, none, none, false},
        {"shift -1 reads the cells one to the left", {"01100"}, true, 1, 0, -1, 1, none, none, true},
        {"shift -1 stops at the left end", {"10010"}, true, 0, 0, -1, 1, none, none, false},
        {"a column reads downwards", {"5", "1", "7", "1", "1"}, false, 0, 2, 0, 1, none, none, true},
        {"a column top edge", {"2", "1", "1", "3"}, false, 0, 0, 0, 1, none, none, true},
        {"a column with shift +2", {"1", "1", "2", "3", "4"}, false, 0, 4, 2, 1, none, none, false},
        {"a column shift -1 reads the cells above",
         {"3", "1", "1", "2", "4"},
         false,
         0,
         4,
         -1,
         1,
         none,
         none,
         true},
    };
    for (const RunCase& c : cases)
    {
        Draw(c.board);
        const bool got = c.alongRow ? m_board.HasRowRun(c.column, c.row, c.shift, 2, c.kind, c.a, c.b)
                                    : m_board.HasColumnRun(c.column, c.row, c.shift, 2, c.kind, c.a, c.b);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST_F(Match3RulesTest, DealingTestsLookOnlyAtTheTwoCellsBeforeThePosition)
{
    // Kind 1 at column 2 of row 0 would follow two 1s, so it is not free; in row 1 the 0 in
    // between breaks the run. In column 0 the 1s of rows 0 and 1 do the same to row 2, while row 1
    // has only one cell above it.
    Draw({"112", "103", "1f4"});
    EXPECT_FALSE(m_board.IsFreeOfRowRun(2, 0, 2, 1));
    EXPECT_TRUE(m_board.IsFreeOfRowRun(1, 0, 2, 1)); // fewer than two cells to the left
    EXPECT_TRUE(m_board.IsFreeOfRowRun(2, 1, 2, 1));
    EXPECT_FALSE(m_board.IsFreeOfColumnRun(0, 2, 2, 1));
    EXPECT_TRUE(m_board.IsFreeOfColumnRun(0, 1, 2, 1));
}

struct MatchCase
{
    const char* what;
    std::vector<std::string> board;
    // Counts only the cells that the call newly marks, whereas the picture below also shows those
    // that were matched before.
    uint32_t count;
    std::vector<std::string> matched;
};

TEST_F(Match3RulesTest, FindMatchesMarksRowAndColumnRunsAndCountsEachCellOnce)
{
    // A cell shared by a row run and a column run counts once: the L has 3 + 3 - 1 = 5 cells. The
    // board with nine has runs in rows 0 and 2 and a third one of 2s down the last column, with no
    // cell in common.
    const MatchCase cases[] = {
        {"no run", {"1201", "2012"}, 0, {"....", "...."}},
        {"a row of three", {"1112", "2023"}, 3, {"***.", "...."}},
        {"a run of five", {"11111", "20230"}, 5, {"*****", "....."}},
        {"an L of five", {"100", "100", "111"}, 5, {"*..", "*..", "***"}},
        {"a T of five", {"111", "010", "010"}, 5, {"***", ".*.", ".*."}},
        {"a cross of five", {"010", "111", "010"}, 5, {".*.", "***", ".*."}},
        {"two separate runs", {"1112", "0202", "3332"}, 9, {"****", "...*", "****"}},
        {"a falling piece does not end a run", {"1f11", "2323"}, 3, {"*.**", "...."}},
        {"matched pieces take part and are not counted again", {"mmm2", "1212"}, 0, {"***.", "...."}},
    };
    for (const MatchCase& c : cases)
    {
        Draw(c.board);
        EXPECT_EQ(m_board.FindMatches(), c.count) << c.what;
        EXPECT_EQ(Matched(), c.matched) << c.what;
    }
}

TEST_F(Match3RulesTest, CollapseDropsPiecesOverTheHolesAndRefillsFromTheSameHeight)
{
    // Column 0: two matched cells under two pieces; column 1: one matched at the top; column 2: none.
    Draw({"1m2", "25m", "m13", "m54"}, 6);
    // The argument is the height of one cell, so a drop of 20 stands for two cells.
    EXPECT_EQ(m_board.CollapseAndRefill(10.0f), 3u);
    // Column 0: kinds 1 and 2 land in rows 2 and 3, each two cells down.
    EXPECT_EQ(m_board.At(0, 2).m_nKind, 1);
    EXPECT_EQ(m_board.At(0, 3).m_nKind, 2);
    EXPECT_FLOAT_EQ(m_board.At(0, 2).m_fDrop, 20.0f);
    EXPECT_FLOAT_EQ(m_board.At(0, 3).m_fDrop, 20.0f);
    // Column 0's two new pieces start two cells up; column 1's one new piece one cell up.
    EXPECT_FLOAT_EQ(m_board.At(0, 0).m_fDrop, 20.0f);
    EXPECT_FLOAT_EQ(m_board.At(0, 1).m_fDrop, 20.0f);
    EXPECT_FLOAT_EQ(m_board.At(1, 0).m_fDrop, 10.0f);
    // Pieces that need not move stay settled at rest; column 2 has a matched cell in row 1.
    EXPECT_EQ(m_board.At(1, 1).m_nState, MATCH3_CELL_SETTLED);
    EXPECT_FLOAT_EQ(m_board.At(1, 3).m_fDrop, 0.0f);
    EXPECT_EQ(m_board.At(2, 1).m_nKind, 2);
    EXPECT_FLOAT_EQ(m_board.At(2, 1).m_fDrop, 10.0f);
    EXPECT_FLOAT_EQ(m_board.At(2, 0).m_fDrop, 10.0f);
    // Each cell with a drop left must be falling. The kind limit also shows that the holes got new
    // kinds, since a matched cell was drawn with kind 8.
    for (uint32_t i = 0; i < m_board.CellCount(); ++i)
        if (m_board.Cell(i).m_fDrop != 0.0f)
        {
            EXPECT_EQ(m_board.Cell(i).m_nState, MATCH3_CELL_FALLING) << i;
            EXPECT_LT(m_board.Cell(i).m_nKind, 6) << i;
        }
    // All four cells of column 0, one of column 1 and two of column 2 were falling, which makes 7.
    // Settling them also clears their drop.
    EXPECT_EQ(m_board.SetCellStates(MATCH3_CELL_FALLING, MATCH3_CELL_SETTLED), 7u);
    EXPECT_FLOAT_EQ(m_board.At(0, 0).m_fDrop, 0.0f);
}

struct MoveCase
{
    const char* what;
    std::vector<std::string> board;
    // The mode bits that say which tools the param offers; without the swap or the shift bit no
    // cell is movable.
    uint8_t modes;
    uint16_t count;
    std::vector<std::string> movable;
};

TEST_F(Match3RulesTest, CountMovesFlagsTheCellsEachToolCanMove)
{
    const uint8_t swap = MATCH3_MODE_SWAP, shift = MATCH3_MODE_SHIFT, one = MATCH3_MODE_SHIFT_ONE;
    // In "1121" the last 1 can swap with the 2 and make three. On three rows the 1 in the corner
    // of "671" comes to column 0 when its row moves right by one, below two other 1s. A wrap
    // triple closes around the end of the row: "1211" moved left by one gives "2111", so its first
    // cell is flagged.
    const MoveCase cases[] = {
        {"swap: the piece that completes a row", {"1121", "2303"}, swap, 1, {"...M", "...."}},
        {"swap: both pieces of a pair can count", {"110", "001"}, swap, 2, {"..M", "..M"}},
        {"shift-one scans neighbours like the swap", {"1121", "2303"}, shift | one, 1, {"...M", "...."}},
        {"shift-one alone has no tool", {"1121", "2303"}, one, 0, {"....", "...."}},
        {"no tool bit", {"1121", "2303"}, 0, 0, {"....", "...."}},
        {"long shift: a far piece brought in by a row shift",
         {"123", "145", "671"},
         shift,
         1,
         {"...", "...", "..M"}},
        {"long shift: the wrap triple needs more than three columns",
         {"1121", "4567"},
         shift,
         1,
         {"...M", "...."}},
        {"long shift: no wrap triple on three columns", {"121", "345"}, shift, 0, {"...", "..."}},
        {"long shift: the wrap triple also flags the first cell",
         {"1211", "4567"},
         shift,
         1,
         {"M...", "...."}},
    };
    for (const MoveCase& c : cases)
    {
        Draw(c.board);
        EXPECT_EQ(m_board.CountMoves(c.modes), c.count) << c.what;
        EXPECT_EQ(Movable(), c.movable) << c.what;
    }
}

TEST_F(Match3RulesTest, MovableCellsAreNumberedInIndexOrder)
{
    Draw({"110", "001"});
    ASSERT_EQ(m_board.CountMoves(MATCH3_MODE_SWAP), 2);
    // Numbers start at 1 and the result is a cell index: on three columns index 5 is column 2 of
    // row 1. A number past the count gives no cell.
    EXPECT_EQ(m_board.MovableCell(1), 2);
    EXPECT_EQ(m_board.MovableCell(2), 5);
    EXPECT_EQ(m_board.MovableCell(3), MATCH3_NO_CELL);
}

TEST_F(Match3RulesTest, SwapNeedsDifferentKindsAndARunOnEitherSide)
{
    Draw({"1121", "2303"});
    EXPECT_TRUE(m_board.IsSwapValid(2, 3));  // the 1 comes to column 2
    EXPECT_FALSE(m_board.IsSwapValid(0, 1)); // same kind
    EXPECT_FALSE(m_board.IsSwapValid(4, 5)); // no run either way
    EXPECT_TRUE(m_board.AreNeighbours(2, 6));
    EXPECT_FALSE(m_board.AreNeighbours(3, 4)); // end of one row, start of the next
}

TEST_F(Match3RulesTest, ShiftTestAndRotationAgreeOnTheDirection)
{
    // Shifting column 1 up by one brings the 1 of row 2 between the two 1s of row 1.
    Draw({"324", "101", "214", "355"});
    // A line is named by its column with row -1, or by its row with column -1. A positive step
    // moves pieces up or left. Down by one puts 2 between the 1s of row 1, so only the other
    // direction forms a run.
    EXPECT_FALSE(m_board.ShiftFormsRun(1, -1, -1, 2));
    EXPECT_TRUE(m_board.ShiftFormsRun(1, -1, 1, 2));
    m_board.RotateLine(1, -1, 1);
    EXPECT_EQ(m_board.At(1, 0).m_nKind, 0);
    EXPECT_EQ(m_board.At(1, 1).m_nKind, 1);
    EXPECT_EQ(m_board.At(1, 3).m_nKind, 2); // the top piece re-enters at the bottom
    EXPECT_EQ(m_board.FindMatches(), 3u);

    // A row shift to the right by two (k = -2).
    Draw({"3411", "1520", "1678"});
    // Right by two turns "3411" into "1134", which puts a 1 on top of the two 1s in column 0.
    EXPECT_TRUE(m_board.ShiftFormsRun(-1, 0, -2, 2));
    m_board.RotateLine(-1, 0, -2);
    EXPECT_EQ(m_board.At(0, 0).m_nKind, 1);
    EXPECT_EQ(m_board.At(2, 0).m_nKind, 3);
    EXPECT_EQ(m_board.FindMatches(), 3u);
}

TEST_F(Match3RulesTest, SolvePowerTakesTheMostFrequentKindAndTheSmallerOnATie)
{
    Draw({"3232", "1045"}, 6);
    uint32_t marked = 0;
    // Kinds 2 and 3 both lie on the board twice, so the tie goes to 2.
    EXPECT_EQ(m_board.RemoveMostCommonKind(&marked), 2);
    EXPECT_EQ(marked, 2u);
    EXPECT_EQ(Matched(), (std::vector<std::string>{".*.*", "...."}));

    Draw({"3332", "1010"}, 4);
    EXPECT_EQ(m_board.RemoveMostCommonKind(&marked), 3);
    EXPECT_EQ(marked, 3u);

    // An empty board has no kind to take; the count must be set to 0 and not keep the 3 of the
    // call before.
    m_board.Resize(0, 0, 4, 0);
    EXPECT_EQ(m_board.RemoveMostCommonKind(&marked), MATCH3_NO_KIND);
    EXPECT_EQ(marked, 0u);
}

TEST_F(Match3RulesTest, DealFillsEveryCellFromAboveWithKindsOfTheParam)
{
    // With a single kind, runs cannot be avoided, so this also shows that the deal ends when no
    // other kind is there to choose.
    m_board.Resize(5, 4, 1, 3);
    m_board.Deal(8.0f);
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 5; ++x)
        {
            EXPECT_EQ(m_board.At(x, y).m_nKind, 3); // one kind: the nudges keep it
            EXPECT_EQ(m_board.At(x, y).m_nState, MATCH3_CELL_FALLING);
            // Higher rows get the longer drop: row 0 has 4.5 cells, or 36, and row 3 has 1.5
            // cells, or 12.
            EXPECT_FLOAT_EQ(m_board.At(x, y).m_fDrop, (4 - y + 0.5f) * 8.0f);
        }

    // With kinds 2 to 4 the nudges stay within the kinds and the same seed deals the same board.
    const auto deal = [this]()
    {
        // Seeding again before each deal is what makes the two boards equal; otherwise the second
        // would go on from where the first left the generator.
        SeedRandom(m_pPrivate.get(), 99);
        m_board.Resize(6, 6, 3, 2);
        m_board.Deal(1.0f);
        std::vector<uint16_t> kinds;
        for (uint32_t i = 0; i < m_board.CellCount(); ++i)
            kinds.push_back(m_board.Cell(i).m_nKind);
        return kinds;
    };
    const std::vector<uint16_t> first = deal();
    EXPECT_EQ(deal(), first);
    for (uint16_t kind : first)
        EXPECT_TRUE(kind >= 2 && kind <= 4) << kind;
}

TEST(Match3DragTest, ReleaseStepsCountFromHalfACell)
{
    // With cells of 10, an offset of exactly 5 or 15 still belongs to the lower step and 5.1 or
    // 15.1 to the next. The sign is dropped, so the caller has to keep the direction itself.
    const struct
    {
        float offset;
        int32_t steps;
    } cases[] = {{0.0f, 0},  {5.0f, 0},  {5.1f, 1},   {15.0f, 1},
                 {15.1f, 2}, {26.0f, 3}, {-26.0f, 3}, {-5.0f, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(DragCellSteps(c.offset, 10.0f), c.steps) << c.offset;
}
} // namespace
