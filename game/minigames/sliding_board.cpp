/*
 * Keeps the board as one row-by-row vector of cells, where the index is row * columns + column. A
 * piece is no object of its own: its cells share a piece number, and each of them carries the
 * anchor, the shape and the flags. Reset copies a layout in, ComputeDragRange and MovePiece both
 * rest on CanMovePieceBy, and IsSolved compares the moved cells with the layout's targets. The
 * moves rely on anchors and shapes agreeing with the cells, which IsLayoutValid tests for a list
 * of tiles before it is played.
 */
#include "game/minigames/sliding_board.h"

#include <cstddef>
#include <map>
#include <utility>

void CSlidingBoard::Reset(uint32_t columns, uint32_t rows, const std::vector<SlidingShape>* pShapes,
                          const SlidingLayout& layout)
{
    m_nColumns = columns;
    m_nRows = rows;
    // Only the pointer is kept, so the shapes must outlive the board or its next Reset.
    m_pShapes = pShapes;
    m_tiles = layout.m_tiles;
    // A layout of another size is cut or padded with unflagged free cells, so every index below
    // columns * rows is valid.
    m_tiles.resize(static_cast<size_t>(columns) * rows,
                   SlidingTile{SLIDING_FREE, SLIDING_FREE, SLIDING_FREE, SLIDING_FREE, SLIDING_FREE, 0});
}

const SlidingShape* CSlidingBoard::ShapeOf(uint32_t cell) const
{
    if (cell >= m_tiles.size() || IsFree(cell) || m_pShapes == nullptr ||
        m_tiles[cell].m_nShape >= m_pShapes->size())
        return nullptr;
    return &(*m_pShapes)[m_tiles[cell].m_nShape];
}

// Works from the anchor, not from the given cell, so any cell of a piece gives the same answer.
ResultCode CSlidingBoard::CanMovePieceBy(uint32_t cell, int32_t dx, int32_t dy) const
{
    const SlidingShape* shape = ShapeOf(cell);
    if (shape == nullptr)
        return RESULT_FAIL;
    const SlidingTile& tile = m_tiles[cell];
    for (const SlidingOffset& offset : shape->m_cells)
    {
        const int32_t x = tile.m_nAnchorColumn + offset.m_nColumn + dx;
        const int32_t y = tile.m_nAnchorRow + offset.m_nRow + dy;
        if (x < 0 || y < 0 || x >= static_cast<int32_t>(m_nColumns) || y >= static_cast<int32_t>(m_nRows))
            return RESULT_FAIL;
        const uint32_t target = static_cast<uint32_t>(y) * m_nColumns + static_cast<uint32_t>(x);
        // The piece's own cells do not block it: a piece on columns 1 and 2 that goes right by one
        // needs only column 3 to be free.
        if (!IsFree(target) && m_tiles[target].m_nPiece != tile.m_nPiece)
            return RESULT_FAIL;
    }
    return RESULT_OK;
}

SlidingRange CSlidingBoard::ComputeDragRange(uint32_t column, uint32_t row) const
{
    SlidingRange range{0, 0, 0, 0};
    const uint32_t cell = row * m_nColumns + column;
    const SlidingShape* shape = ShapeOf(cell);
    if (shape == nullptr)
        return range;
    const int32_t ax = m_tiles[cell].m_nAnchorColumn, ay = m_tiles[cell].m_nAnchorRow;
    const auto fits = [&](int32_t dx, int32_t dy) { return CanMovePieceBy(cell, dx, dy) == RESULT_OK; };
    if ((shape->m_nMovement & SLIDING_MOVE_ROW) != 0)
    {
        // Goes one step at a time and stops at the first that does not fit, so a piece cannot jump
        // over another. For a one-cell piece in column 3 with column 2 free and column 1 taken,
        // m_nMinX ends at -1 even if column 0 is free.
        for (int32_t k = ax - 1; k >= 0 && fits(k - ax, 0); --k)
            --range.m_nMinX;
        for (int32_t k = ax + 1; k < static_cast<int32_t>(m_nColumns) && fits(k - ax, 0); ++k)
            ++range.m_nMaxX;
    }
    if ((shape->m_nMovement & SLIDING_MOVE_COLUMN) != 0)
    {
        for (int32_t k = ay - 1; k >= 0 && fits(0, k - ay); --k)
            --range.m_nMinY;
        for (int32_t k = ay + 1; k < static_cast<int32_t>(m_nRows) && fits(0, k - ay); ++k)
            ++range.m_nMaxY;
    }
    return range;
}

bool CSlidingBoard::MovePiece(uint32_t cell, int32_t dx, int32_t dy)
{
    if (CanMovePieceBy(cell, dx, dy) != RESULT_OK)
        return false;
    // Old and new cells may overlap, so all old cells are freed first and the new ones written
    // from this copy. In a single pass, freeing a later cell could erase one just written.
    const std::vector<SlidingTile> copy = m_tiles;
    const uint16_t piece = copy[cell].m_nPiece;
    const auto isPiece = [&](const SlidingTile& t)
    { return t.m_nPiece == piece && t.m_nSprite != SLIDING_FREE; };
    for (size_t i = 0; i < copy.size(); ++i)
        if (isPiece(copy[i]))
        {
            SlidingTile& left = m_tiles[i];
            left.m_nAnchorColumn = left.m_nAnchorRow = left.m_nSprite = left.m_nShape = left.m_nPiece =
                SLIDING_FREE;
        }
    for (size_t i = 0; i < copy.size(); ++i)
        if (isPiece(copy[i]))
        {
            // On a board 4 columns wide, index 6 is column 2, row 1; with dx 1 it becomes index 7.
            const uint32_t x = static_cast<uint32_t>(static_cast<int32_t>(i % m_nColumns) + dx);
            const uint32_t y = static_cast<uint32_t>(static_cast<int32_t>(i / m_nColumns) + dy);
            SlidingTile moved = copy[i];
            moved.m_nAnchorColumn = static_cast<uint16_t>(moved.m_nAnchorColumn + dx);
            moved.m_nAnchorRow = static_cast<uint16_t>(moved.m_nAnchorRow + dy);
            // The whole tile is written, so the piece's flags travel with it and replace those of
            // the cell it enters.
            m_tiles[y * m_nColumns + x] = moved;
        }
    return true;
}

// Targets come from the layout because the board's own flags change as pieces move. The sprite is
// tested too, since a cell that a goal piece has left keeps its goal mark. A layout without
// targets counts as solved.
bool CSlidingBoard::IsSolved(const SlidingLayout& active) const
{
    for (size_t i = 0; i < active.m_tiles.size() && i < m_tiles.size(); ++i)
        if ((active.m_tiles[i].m_nFlags & SLIDING_TARGET) != 0 &&
            ((m_tiles[i].m_nFlags & SLIDING_GOAL) == 0 || m_tiles[i].m_nSprite == SLIDING_FREE))
            return false;
    return true;
}

bool CSlidingBoard::IsLayoutValid(uint32_t columns, uint32_t rows, const std::vector<SlidingShape>& shapes,
                                  const std::vector<SlidingTile>& tiles)
{
    if (tiles.size() != static_cast<size_t>(columns) * rows)
        return false;
    // One anchor per piece number: a move takes every cell of the number.
    std::map<uint16_t, std::pair<uint16_t, uint16_t>> anchors;
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const SlidingTile& tile = tiles[i];
        if (tile.m_nSprite == SLIDING_FREE)
            continue;
        const auto anchor = std::make_pair(tile.m_nAnchorColumn, tile.m_nAnchorRow);
        // emplace keeps the first anchor stored for a piece number, so a later tile with a
        // different anchor fails here.
        if (anchors.emplace(tile.m_nPiece, anchor).first->second != anchor)
            return false;
        if (tile.m_nShape >= shapes.size() || tile.m_nAnchorColumn >= columns || tile.m_nAnchorRow >= rows)
            return false;
        // Catches a stray cell: with offsets (0,0) and (1,0) and anchor column 1, a third tile of
        // the same piece in column 3 passes the offset tests, yet the shape does not cover it.
        bool ownCell = false;
        for (const SlidingOffset& offset : shapes[tile.m_nShape].m_cells)
        {
            const int32_t x = tile.m_nAnchorColumn + offset.m_nColumn;
            const int32_t y = tile.m_nAnchorRow + offset.m_nRow;
            if (x < 0 || y < 0 || x >= static_cast<int32_t>(columns) || y >= static_cast<int32_t>(rows))
                return false;
            const SlidingTile& other = tiles[static_cast<size_t>(y) * columns + static_cast<size_t>(x)];
            if (other.m_nSprite == SLIDING_FREE || other.m_nPiece != tile.m_nPiece ||
                other.m_nAnchorColumn != tile.m_nAnchorColumn || other.m_nAnchorRow != tile.m_nAnchorRow ||
                other.m_nShape != tile.m_nShape)
                return false;
            ownCell = ownCell || static_cast<size_t>(y) * columns + static_cast<size_t>(x) == i;
        }
        if (!ownCell)
            return false;
    }
    return true;
}
