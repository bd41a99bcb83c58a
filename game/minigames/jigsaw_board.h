#pragma once
// The jigsaw's board: a picture cut into columns x rows pieces, one optional hole, and the moves of its
// tools (slide into the hole, swap, turn, turn over), the cyclic line shifts, the shuffle and the solved
// test, with the click and drag gestures that play them.
#include <cstdint>
#include <functional>
#include <vector>

enum JigsawFlags : uint16_t
{
    JIGSAW_TOOL_SLIDE = 0x1,
    JIGSAW_MOVE_HORIZONTAL = 0x2,
    JIGSAW_MOVE_VERTICAL = 0x4,
    JIGSAW_SHIFT_LINES = 0x8,
    JIGSAW_TOOL_SWAP = 0x10,
    JIGSAW_TOOL_ROTATE = 0x20,
    JIGSAW_TOOL_FLIP = 0x40
};

enum JigsawAnimation : uint32_t
{
    JIGSAW_ANIM_NONE = 0,
    JIGSAW_ANIM_SLIDE = 1,
    JIGSAW_ANIM_SWAP = 2,
    JIGSAW_ANIM_ROTATE = 3
};

// The drag directions of a pressed cell.
enum JigsawDragDirection : uint8_t
{
    JIGSAW_DRAG_UP = 0x1,
    JIGSAW_DRAG_DOWN = 0x2,
    JIGSAW_DRAG_LEFT = 0x4,
    JIGSAW_DRAG_RIGHT = 0x8
};

// The tool the player chose.
enum JigsawTool : uint32_t
{
    JIGSAW_CHOSEN_SLIDE,
    JIGSAW_CHOSEN_SWAP,
    JIGSAW_CHOSEN_ROTATE,
    JIGSAW_CHOSEN_FLIP,
    JIGSAW_CHOSEN_NONE
};

constexpr uint16_t JIGSAW_NO_HOLE = 0xFFFF;
constexpr uint16_t JIGSAW_NO_SELECTION = 0xFFFF;
// Bytes of a cell in the saved profile.
constexpr uint32_t JIGSAW_CELL_RECORD_SIZE = 6;

struct JigsawCell
{
    uint16_t m_nPiece;
    uint8_t m_bFaceDown;
    uint8_t m_nTurns; // quarter turns, 0 to 3
    uint8_t m_nDragDirections;
    uint8_t m_nSpare;
};

// Cell size and board origin in screen units, without the camera.
struct JigsawGeometry
{
    float m_fCellWidth;
    float m_fCellHeight;
    float m_fOriginX;
    float m_fOriginY;
};

// What a click or a drop did to the board.
enum JigsawPlay : uint32_t
{
    JIGSAW_PLAY_NONE,  // nothing moved
    JIGSAW_PLAY_MOVED, // a move was made
};

class CJigsawBoard
{
public:
    using RandomSource = std::function<uint32_t()>;

    // A board in order for the dimensions, with no selection, drag or animation.
    void Reset(uint8_t columns, uint8_t rows, uint16_t hole, uint16_t flags);
    // The shuffle of a new board: passes of count random moves while the board is solved.
    void Shuffle(uint8_t count, const RandomSource& random);

    uint32_t CellCount() const { return static_cast<uint32_t>(m_aCells.size()); }
    uint32_t CellIndex(uint32_t column, uint32_t row) const { return row * m_nColumns + column; }
    bool IsSolved() const;
    bool HoldsHole(uint32_t cell) const
    {
        return m_nHole != JIGSAW_NO_HOLE && m_aCells[cell].m_nPiece == m_nHole;
    }
    // The cell holding the hole piece (columns outer), or false.
    bool FindFreeCell(uint32_t* column, uint32_t* row) const;
    // Bits of the neighbours holding the hole: 1 above, 2 below, 4 left, 8 right.
    uint8_t GetHoleNeighbours(uint32_t column, uint32_t row) const;
    // Moves the cell's piece into a neighbouring hole the direction flags allow.
    bool SlideToHole(uint32_t column, uint32_t row);
    void SwapCells(uint32_t a, uint32_t b);
    void RotateCell(uint32_t cell);
    void FlipCell(uint32_t cell);
    // Cyclic shifts by k cells: down a column, right along a row.
    void ShiftColumn(uint32_t column, uint32_t k);
    void ShiftRow(uint32_t row, uint32_t k);
    void ClearAnimation();

    // The cell under a screen point (strictly inside), or false.
    bool CellAt(const JigsawGeometry& geometry, const float* camera, float x, float y, uint32_t* column,
                uint32_t* row) const;
    // The click of a tool on the board; the caller handled the buttons first.
    JigsawPlay Click(const JigsawGeometry& geometry, const float* camera, JigsawTool tool, float x, float y);
    void Press(const JigsawGeometry& geometry, const float* camera, JigsawTool tool, float x, float y);
    void Move(const JigsawGeometry& geometry, const float* camera, JigsawTool tool, float x, float y);
    // The drop of a drag; pressed tells whether a cell had been pressed.
    JigsawPlay Release(const JigsawGeometry& geometry, JigsawTool tool, bool* pressed);

    uint8_t m_nColumns = 0;
    uint8_t m_nRows = 0;
    uint16_t m_nHole = JIGSAW_NO_HOLE;
    uint16_t m_nFlags = 0;
    std::vector<JigsawCell> m_aCells;
    uint32_t m_nAnimation = JIGSAW_ANIM_NONE;
    int32_t m_nAnimationCell = -1;
    int32_t m_nOtherCell = -1;
    uint16_t m_nSelectedCell = JIGSAW_NO_SELECTION;
    int32_t m_nDragColumn = -1;
    int32_t m_nDragRow = -1;
    float m_vDragOffset[3] = {};
    float m_vLastPointer[3] = {};

private:
    bool Has(uint16_t flag) const { return (m_nFlags & flag) != 0; }
    // The cells of a line (cellOf gives the cell at each place along it) moved on by k places, cyclically.
    void ShiftLine(uint32_t length, uint32_t k, const std::function<uint32_t(uint32_t)>& cellOf);
    bool RandomMove(const RandomSource& random);
    bool RandomHoleMove(const RandomSource& random, uint32_t column, uint32_t row);
    // Bits 1 << direction (0 up, 1 down, 2 left, 3 right) of the free cell's moves the flags allow.
    uint8_t HoleDirections(uint32_t column, uint32_t row) const;
    void MoveHole(uint32_t column, uint32_t row, uint32_t direction);
    bool RandomLineShift(const RandomSource& random);
    // A move that surely changes a solved board, for a shuffle whose draws left it solved.
    void ForceUnsolved();
    void MarkLineToHole(uint32_t column, uint32_t row);
    // The drop of a slide drag: the line between the pressed cell and the free cell moves by one.
    bool DropLine(const JigsawGeometry& geometry);
    bool DropShift(const JigsawGeometry& geometry);
};
