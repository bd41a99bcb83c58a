#pragma once
// The sliding puzzle's board: C x D cells on which pieces of one or more cells lie, the moves of a piece
// into free cells, the drag range and the solved test.
#include "core/result.h"

#include <cstdint>
#include <vector>

constexpr uint16_t SLIDING_FREE = 0xFFFF;

enum SlidingTileFlags : uint16_t
{
    SLIDING_TARGET = 0x4000,
    SLIDING_GOAL = 0x8000,
};

enum SlidingMovement : uint8_t
{
    SLIDING_MOVE_ROW = 0x1,
    SLIDING_MOVE_COLUMN = 0x2,
};

enum SlidingExit : uint32_t
{
    SLIDING_EXIT_UP = 1,
    SLIDING_EXIT_DOWN = 2,
    SLIDING_EXIT_LEFT = 3,
    SLIDING_EXIT_RIGHT = 4,
};

// One cell, 12 bytes in the record and the saved profile.
struct SlidingTile
{
    uint16_t m_nAnchorColumn;
    uint16_t m_nAnchorRow;
    // Sprite drawn in this cell; SLIDING_FREE: the cell is free.
    uint16_t m_nSprite;
    uint16_t m_nShape;
    // Cells with the same piece number move together.
    uint16_t m_nPiece;
    uint16_t m_nFlags; // SlidingTileFlags
};
constexpr uint32_t SLIDING_TILE_RECORD_SIZE = 12;

struct SlidingOffset
{
    int16_t m_nColumn;
    int16_t m_nRow;
};

struct SlidingShape
{
    // One offset from the anchor per cell of the piece.
    std::vector<SlidingOffset> m_cells;
    uint8_t m_nMovement; // SlidingMovement
};

struct SlidingLayout
{
    std::vector<SlidingTile> m_tiles;
    uint32_t m_nExit; // SlidingExit
};

// How far the pressed piece may go, in cells: left and up (0 or negative), right and down (0 or positive).
struct SlidingRange
{
    int32_t m_nMinX, m_nMinY, m_nMaxX, m_nMaxY;
};

class CSlidingBoard
{
public:
    // The tiles become a copy of the layout; the shapes stay the caller's.
    void Reset(uint32_t columns, uint32_t rows, const std::vector<SlidingShape>* pShapes,
               const SlidingLayout& layout);
    uint32_t Columns() const { return m_nColumns; }
    uint32_t Rows() const { return m_nRows; }
    uint32_t CellCount() const { return m_nColumns * m_nRows; }
    std::vector<SlidingTile>& Tiles() { return m_tiles; }
    const std::vector<SlidingTile>& Tiles() const { return m_tiles; }
    const SlidingTile& Tile(uint32_t column, uint32_t row) const
    {
        return m_tiles[row * m_nColumns + column];
    }
    bool IsFree(uint32_t cell) const { return m_tiles[cell].m_nSprite == SLIDING_FREE; }
    // The shape of the piece in the cell, or null for a free cell or a shape the param lacks.
    const SlidingShape* ShapeOf(uint32_t cell) const;

    // 0 when every cell of the piece in the cell, moved by (dx, dy), lies on the board in a free cell or
    // one of the same piece.
    ResultCode CanMovePieceBy(uint32_t cell, int32_t dx, int32_t dy) const;
    SlidingRange ComputeDragRange(uint32_t column, uint32_t row) const;
    // Moves the whole piece; cells it leaves become free and keep their flags. False when it cannot.
    bool MovePiece(uint32_t cell, int32_t dx, int32_t dy);
    // True when every target of the active layout holds a piece with the goal mark.
    bool IsSolved(const SlidingLayout& active) const;

    // Whether a layout fits a board of these dimensions and shapes: every piece's cells carry its anchor
    // and shape, lie where the shape puts them and are no other piece's.
    static bool IsLayoutValid(uint32_t columns, uint32_t rows, const std::vector<SlidingShape>& shapes,
                              const std::vector<SlidingTile>& tiles);

private:
    uint32_t m_nColumns = 0;
    uint32_t m_nRows = 0;
    const std::vector<SlidingShape>* m_pShapes = nullptr;
    std::vector<SlidingTile> m_tiles;
};
