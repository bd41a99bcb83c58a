#pragma once
// The match-three board: cells of W x H pieces of K kinds, the run tests of a move, the match search,
// collapse and refill, the scan for possible moves and the solve power. Random kinds come from the
// world's generator.
#include "core/result.h"

#include <cstdint>
#include <vector>

struct CWorldPrivate;

enum Match3CellState : uint32_t
{
    MATCH3_CELL_FALLING = 0,
    MATCH3_CELL_SETTLED = 1,
    MATCH3_CELL_MATCHED = 2,
};

enum Match3Modes : uint8_t
{
    MATCH3_MODE_SHIFT = 0x1,
    MATCH3_MODE_SHIFT_ONE = 0x2,
    MATCH3_MODE_SWAP = 0x4,
};

enum Match3Phase : uint32_t
{
    MATCH3_PHASE_IDLE = 0,
    MATCH3_PHASE_SLIDE_BACK = 1,
    MATCH3_PHASE_SWAP = 2,
    MATCH3_PHASE_REFUSED = 3,
    MATCH3_PHASE_FALL = 4,
    MATCH3_PHASE_REMOVE = 5,
};
constexpr uint32_t MATCH3_PHASE_COUNT = 6;

constexpr uint16_t MATCH3_NO_CELL = 0xFFFF;
constexpr uint16_t MATCH3_NO_KIND = 0xFFFF;
// Every dealing test and run test of the game looks for two equal neighbours.
constexpr int32_t MATCH3_RUN = 2;

// One cell, 16 bytes in the saved profile.
struct Match3Cell
{
    // Distance above the cell from which the piece is falling; 0 at rest.
    float m_fDrop;
    uint16_t m_nKind;
    uint16_t m_nZero;
    uint32_t m_nState; // Match3CellState
    // Moving this piece can make a run (set by the move scan).
    uint8_t m_bMovable;
    uint8_t m_abZero[3];
};
constexpr uint32_t MATCH3_CELL_RECORD_SIZE = 16;

class CMatch3Board
{
public:
    explicit CMatch3Board(CWorldPrivate* pRandom) : m_pRandom(pRandom) {}

    // Makes a zeroed board of width x height cells for kinds first to first + count - 1.
    void Resize(uint32_t width, uint32_t height, uint32_t kindCount, uint32_t firstKind);
    // Deals every cell with a random kind nudged away from runs; the whole board falls in from above.
    void Deal(float cellHeight);

    uint32_t Width() const { return m_nWidth; }
    uint32_t Height() const { return m_nHeight; }
    uint32_t CellCount() const { return m_nWidth * m_nHeight; }
    uint32_t KindCount() const { return m_nKindCount; }
    uint32_t FirstKind() const { return m_nFirstKind; }
    bool IsKind(uint32_t kind) const { return kind >= m_nFirstKind && kind - m_nFirstKind < m_nKindCount; }
    Match3Cell& At(int32_t column, int32_t row) { return m_cells[Index(column, row)]; }
    const Match3Cell& At(int32_t column, int32_t row) const { return m_cells[Index(column, row)]; }
    Match3Cell& Cell(uint32_t index) { return m_cells[index]; }
    const Match3Cell& Cell(uint32_t index) const { return m_cells[index]; }
    uint32_t Index(int32_t column, int32_t row) const
    {
        return static_cast<uint32_t>(row) * m_nWidth + static_cast<uint32_t>(column);
    }
    // Whether two cells are neighbours by one row or one column.
    bool AreNeighbours(uint32_t a, uint32_t b) const;

    uint16_t RandomKind();

    // Dealing tests: false when the n cells to the left (or above) all hold the kind.
    bool IsFreeOfRowRun(int32_t column, int32_t row, int32_t n, uint32_t kind) const;
    bool IsFreeOfColumnRun(int32_t column, int32_t row, int32_t n, uint32_t kind) const;
    // Whether a piece of the kind at the position would have n equal neighbours along its row (column),
    // the line seen shifted by shift cells; the cells a and b are about to change and end the count.
    bool HasRowRun(int32_t column, int32_t row, int32_t shift, int32_t n, uint32_t kind, uint32_t a,
                   uint32_t b) const;
    bool HasColumnRun(int32_t column, int32_t row, int32_t shift, int32_t n, uint32_t kind, uint32_t a,
                      uint32_t b) const;
    bool FormsRun(int32_t column, int32_t row, int32_t n, uint32_t kind, uint32_t a, uint32_t b) const;
    // Whether shifting a column (row -1) or a row (column -1) by shift cells makes a run.
    bool ShiftFormsRun(int32_t column, int32_t row, int32_t shift, int32_t n) const;
    // Rotates a column (row -1) or a row (column -1) by k cells: positive up or left.
    void RotateLine(int32_t column, int32_t row, int32_t k);
    // The swap test of two neighbouring cells: refused for equal kinds, else valid when either piece
    // makes a run in the other's cell.
    bool IsSwapValid(uint32_t selected, uint32_t clicked) const;
    void Swap(uint32_t a, uint32_t b);

    // Marks every run of three or more; the count of cells newly matched.
    uint32_t FindMatches();
    uint32_t SetCellStates(uint32_t from, uint32_t to);
    // Drops the settled pieces over the matched cells and refills the top; the count of pieces that fell.
    uint32_t CollapseAndRefill(float cellHeight);
    // Flags and counts the movable cells for the tools of the modes.
    uint16_t CountMoves(uint8_t modes);
    // The k-th (from 1) movable cell in index order, or MATCH3_NO_CELL.
    uint16_t MovableCell(uint32_t k) const;
    // Marks every piece of the most frequent kind (the smaller kind on a tie); the kind, or
    // MATCH3_NO_KIND on an empty board.
    uint16_t RemoveMostCommonKind(uint32_t* pMarked);

private:
    bool HasLineRun(bool alongRow, int32_t column, int32_t row, int32_t shift, int32_t n, uint32_t kind,
                    uint32_t a, uint32_t b) const;
    bool CountSide(bool alongRow, int32_t column, int32_t row, int32_t i, int32_t shift, uint32_t kind,
                   uint32_t a, uint32_t b, bool right, int32_t* pCount) const;
    void MarkMovable(uint32_t index, uint16_t* pCount);
    bool SameKinds(uint32_t a, uint32_t b, uint32_t c) const;
    uint32_t FindLineMatches(bool alongRow);

    CWorldPrivate* m_pRandom;
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
    uint32_t m_nKindCount = 0;
    uint32_t m_nFirstKind = 0;
    std::vector<Match3Cell> m_cells;
};
