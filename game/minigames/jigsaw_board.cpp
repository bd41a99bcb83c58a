// The jigsaw's cells, moves, shuffle and solved test.
#include "game/minigames/jigsaw_board.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// Shuffle passes, and draws for one random move or one of its choices, before the shuffle settles for a
// sure move.
constexpr uint32_t kMaxPasses = 64;
constexpr uint32_t kMaxDraws = 1000;

// Scales a 32-bit random number to 0 to count - 1 by keeping the high half of the product:
// 0x80000000 with a count of 6 gives 3. A count of 0 gives 0.
uint32_t Choose(uint32_t random, uint32_t count)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(random) * count) >> 32);
}
} // namespace

// Puts piece k into cell k, the order that IsSolved looks for, and drops any selection, drag and
// animation of the game before. The hole is the piece whose number is the hole's home cell.
void CJigsawBoard::Reset(uint8_t columns, uint8_t rows, uint16_t hole, uint16_t flags)
{
    m_nColumns = columns;
    m_nRows = rows;
    m_nHole = hole;
    m_nFlags = flags;
    m_aCells.assign(static_cast<size_t>(columns) * rows, JigsawCell());
    for (uint32_t k = 0; k < m_aCells.size(); ++k)
        m_aCells[k].m_nPiece = static_cast<uint16_t>(k);
    m_nSelectedCell = JIGSAW_NO_SELECTION;
    m_nDragColumn = m_nDragRow = -1;
    std::fill(std::begin(m_vDragOffset), std::end(m_vDragOffset), 0.0f);
    std::fill(std::begin(m_vLastPointer), std::end(m_vLastPointer), 0.0f);
    ClearAnimation();
}

void CJigsawBoard::ClearAnimation()
{
    m_nAnimation = JIGSAW_ANIM_NONE;
    m_nAnimationCell = m_nOtherCell = -1;
}

// The hole's home cell is left out: when every other cell holds its own piece, the hole can only
// be at home. Whether that cell is turned or face down therefore does not matter. A board without
// cells counts as solved.
bool CJigsawBoard::IsSolved() const
{
    for (uint32_t k = 0; k < m_aCells.size(); ++k)
    {
        if (k == m_nHole)
            continue;
        const JigsawCell& cell = m_aCells[k];
        if (cell.m_nPiece != k || cell.m_bFaceDown != 0 || cell.m_nTurns != 0)
            return false;
    }
    return true;
}

// Searches column by column. When no cell holds the hole, the two outputs are left as they were.
bool CJigsawBoard::FindFreeCell(uint32_t* column, uint32_t* row) const
{
    for (uint32_t i = 0; i < m_nColumns; ++i)
        for (uint32_t j = 0; j < m_nRows; ++j)
            if (HoldsHole(CellIndex(i, j)))
            {
                *column = i;
                *row = j;
                return true;
            }
    return false;
}

// The bits name the sides of the cell on which the hole lies. The edge is tested before each index
// is built, so no cell outside the board is read. The allowed move directions are not looked at
// here; callers that care check them.
uint8_t CJigsawBoard::GetHoleNeighbours(uint32_t column, uint32_t row) const
{
    uint8_t bits = 0;
    if (row > 0 && HoldsHole(CellIndex(column, row - 1)))
        bits |= JIGSAW_DRAG_UP;
    if (row + 1 < m_nRows && HoldsHole(CellIndex(column, row + 1)))
        bits |= JIGSAW_DRAG_DOWN;
    if (column > 0 && HoldsHole(CellIndex(column - 1, row)))
        bits |= JIGSAW_DRAG_LEFT;
    if (column + 1 < m_nColumns && HoldsHole(CellIndex(column + 1, row)))
        bits |= JIGSAW_DRAG_RIGHT;
    return bits;
}

// Moves the piece into the hole beside it by swapping the two cells. It returns false and changes
// nothing when the hole is not a neighbour or lies in a direction the board does not allow.
bool CJigsawBoard::SlideToHole(uint32_t column, uint32_t row)
{
    const uint8_t around = GetHoleNeighbours(column, row);
    const bool vertical = Has(JIGSAW_MOVE_VERTICAL);
    const bool horizontal = Has(JIGSAW_MOVE_HORIZONTAL);
    uint32_t other = 0;
    if (vertical && (around & JIGSAW_DRAG_UP))
        other = CellIndex(column, row - 1);
    else if (vertical && (around & JIGSAW_DRAG_DOWN))
        other = CellIndex(column, row + 1);
    else if (horizontal && (around & JIGSAW_DRAG_LEFT))
        other = CellIndex(column - 1, row);
    else if (horizontal && (around & JIGSAW_DRAG_RIGHT))
        other = CellIndex(column + 1, row);
    else
        return false;
    const uint32_t cell = CellIndex(column, row);
    std::swap(m_aCells[cell], m_aCells[other]);
    m_nAnimation = JIGSAW_ANIM_SLIDE;
    // After the swap the hole is in m_nAnimationCell and the piece that moved is in m_nOtherCell.
    m_nAnimationCell = static_cast<int32_t>(cell);
    m_nOtherCell = static_cast<int32_t>(other);
    return true;
}

// Swaps whole cells, so a piece takes its turns and its face with it.
void CJigsawBoard::SwapCells(uint32_t a, uint32_t b)
{
    std::swap(m_aCells[a], m_aCells[b]);
    m_nAnimation = JIGSAW_ANIM_SWAP;
    m_nAnimationCell = static_cast<int32_t>(a);
    m_nOtherCell = static_cast<int32_t>(b);
}

void CJigsawBoard::RotateCell(uint32_t cell)
{
    // The count wraps from 3 to 0, so four calls bring the piece back to where it began.
    m_aCells[cell].m_nTurns = static_cast<uint8_t>((m_aCells[cell].m_nTurns + 1) % 4);
    m_nAnimation = JIGSAW_ANIM_ROTATE;
    m_nAnimationCell = static_cast<int32_t>(cell);
    m_nOtherCell = -1;
}

// Unlike a slide, a swap or a rotation, this records no animation.
void CJigsawBoard::FlipCell(uint32_t cell)
{
    m_aCells[cell].m_bFaceDown = m_aCells[cell].m_bFaceDown == 0 ? 1 : 0;
}

// Moves each cell k places on, and those pushed off the end come in at the start: A B C D shifted
// by 1 becomes D A B C. cellOf turns a place in the line into a cell index, which lets rows and
// columns share the code.
void CJigsawBoard::ShiftLine(uint32_t length, uint32_t k, const std::function<uint32_t(uint32_t)>& cellOf)
{
    // The line is built aside first, because writing in place would overwrite cells that are still
    // to be read.
    std::vector<JigsawCell> line(length);
    for (uint32_t at = 0; at < length; ++at)
        line[(at + k) % length] = m_aCells[cellOf(at)];
    for (uint32_t at = 0; at < length; ++at)
        m_aCells[cellOf(at)] = line[at];
}

// Shifts down by k rows. A shift up is written as the rest of the lap: with 4 rows, up by 1 is a k
// of 3.
void CJigsawBoard::ShiftColumn(uint32_t column, uint32_t k)
{
    ShiftLine(m_nRows, k, [this, column](uint32_t row) { return CellIndex(column, row); });
}

void CJigsawBoard::ShiftRow(uint32_t row, uint32_t k)
{
    ShiftLine(m_nColumns, k, [this, row](uint32_t column) { return CellIndex(column, row); });
}

// Scrambles by random moves from the current state, so what it makes can be undone with the tools
// the board allows.
void CJigsawBoard::Shuffle(uint8_t count, const RandomSource& random)
{
    m_nSelectedCell = JIGSAW_NO_SELECTION;
    if (m_nFlags == 0 || m_aCells.empty())
        return;
    // A count of 0 still makes one move a pass, so that the passes end.
    const uint32_t moves = std::max<uint32_t>(count, 1);
    // A pass can end solved again, for example when two flips hit the same cell, and then another
    // pass follows. The loop stops at the first pass that leaves the board unsolved.
    for (uint32_t pass = 0; pass < kMaxPasses && IsSolved(); ++pass)
        for (uint32_t m = 0; m < moves; ++m)
            if (!RandomMove(random))
                break;
    if (IsSolved())
        ForceUnsolved();
    // The random swaps and rotations recorded themselves as animations, and none of them should
    // play when the game starts.
    ClearAnimation();
}

// Makes one move of a random kind. It returns false only when no draw led to a move, as on a board
// whose flags allow none.
bool CJigsawBoard::RandomMove(const RandomSource& random)
{
    const uint32_t n = CellCount();
    // The hole is looked for once: a draw that moves it ends the call.
    const bool slide = m_nHole != JIGSAW_NO_HOLE && Has(JIGSAW_TOOL_SLIDE);
    uint32_t holeColumn = 0;
    uint32_t holeRow = 0;
    const bool holeFound = slide && FindFreeCell(&holeColumn, &holeRow);
    // The top two bits pick one of four kinds with equal chance. A kind the board lacks costs a
    // draw and the next one is tried.
    for (uint32_t draw = 0; draw < kMaxDraws; ++draw)
        switch (random() >> 30)
        {
        case 0:
            // Sliding and line shifts share this case, and a board that can slide makes no line
            // shifts here.
            if (slide)
            {
                if (holeFound && RandomHoleMove(random, holeColumn, holeRow))
                    return true;
            }
            else if (Has(JIGSAW_SHIFT_LINES) && RandomLineShift(random))
                return true;
            break;
        case 1:
            if (Has(JIGSAW_TOOL_SWAP) && n > 1)
            {
                // Draws again until the two cells differ, since swapping a cell with itself would
                // change nothing.
                for (uint32_t pair = 0; pair < kMaxDraws; ++pair)
                {
                    const uint32_t a = Choose(random(), n);
                    const uint32_t b = Choose(random(), n);
                    if (a != b)
                    {
                        SwapCells(a, b);
                        return true;
                    }
                }
            }
            break;
        case 2:
            if (Has(JIGSAW_TOOL_ROTATE))
            {
                // Any cell may be drawn, also the one with the hole, where a turn does not count
                // for IsSolved while the hole is at home.
                RotateCell(Choose(random(), n));
                return true;
            }
            break;
        default:
            if (Has(JIGSAW_TOOL_FLIP))
            {
                FlipCell(Choose(random(), n));
                return true;
            }
            break;
        }
    return false;
}

// The bits are 1 up, 2 down, 4 left and 8 right, which is 1 shifted by the direction number that
// MoveHole takes. In the top left corner with both axes allowed the result is 2 + 8 = 10.
uint8_t CJigsawBoard::HoleDirections(uint32_t column, uint32_t row) const
{
    const bool vertical = Has(JIGSAW_MOVE_VERTICAL);
    const bool horizontal = Has(JIGSAW_MOVE_HORIZONTAL);
    return static_cast<uint8_t>((vertical && row > 0 ? 1 : 0) | (vertical && row + 1u < m_nRows ? 2 : 0) |
                                (horizontal && column > 0 ? 4 : 0) |
                                (horizontal && column + 1u < m_nColumns ? 8 : 0));
}

// The direction must be one that HoleDirections allows for this cell, because nothing here checks
// the edge.
void CJigsawBoard::MoveHole(uint32_t column, uint32_t row, uint32_t direction)
{
    const uint32_t target = direction == 0   ? CellIndex(column, row - 1)
                            : direction == 1 ? CellIndex(column, row + 1)
                            : direction == 2 ? CellIndex(column - 1, row)
                                             : CellIndex(column + 1, row);
    std::swap(m_aCells[CellIndex(column, row)], m_aCells[target]);
}

bool CJigsawBoard::RandomHoleMove(const RandomSource& random, uint32_t column, uint32_t row)
{
    const uint8_t allowed = HoleDirections(column, row);
    if (allowed == 0)
        return false;
    // Draws until an allowed direction comes up. With 10 as the mask only 1 and 3 pass, each
    // equally likely.
    for (uint32_t draw = 0; draw < kMaxDraws; ++draw)
    {
        const uint32_t direction = random() >> 30;
        if ((allowed & (1u << direction)) != 0)
        {
            MoveHole(column, row, direction);
            return true;
        }
    }
    return false;
}

bool CJigsawBoard::RandomLineShift(const RandomSource& random)
{
    const bool vertical = Has(JIGSAW_MOVE_VERTICAL);
    const bool horizontal = Has(JIGSAW_MOVE_HORIZONTAL);
    if (!vertical && !horizontal)
        return false;
    for (uint32_t draw = 0; draw < kMaxDraws; ++draw)
    {
        // Two of the four values stand for columns and two for rows, so both axes are equally
        // likely when both are allowed.
        const uint32_t direction = random() >> 30;
        if (direction < 2 && vertical)
        {
            const uint32_t column = Choose(random(), m_nColumns);
            // The distance is 1 to rows - 1, so it is never a whole lap: 4 rows give 1, 2 or 3.
            // With a single row it is 1, which ShiftLine wraps to no change.
            ShiftColumn(column, Choose(random(), m_nColumns - 1u) + 1);
            return true;
        }
        if (direction >= 2 && horizontal)
        {
            const uint32_t row = Choose(random(), m_nRows);
            ShiftRow(row, Choose(random(), m_nRows - 1u) + 1);
            return true;
        }
    }
    return false;
}

// Makes one fixed move without random numbers, for when the passes left the board solved. It takes
// the first tool that applies, and a board on which none does stays solved.
void CJigsawBoard::ForceUnsolved()
{
    const uint32_t n = CellCount();
    // A cell that is not the hole's home: a turn or turn-over there shows.
    const uint32_t visible = m_nHole == 0 ? 1 : 0;
    uint32_t column = 0;
    uint32_t row = 0;
    if (Has(JIGSAW_TOOL_SWAP) && n > 1)
        std::swap(m_aCells[0], m_aCells[1]);
    else if (Has(JIGSAW_TOOL_ROTATE) && visible < n)
        m_aCells[visible].m_nTurns = 1;
    else if (Has(JIGSAW_TOOL_FLIP) && visible < n)
        m_aCells[visible].m_bFaceDown = 1;
    else if (m_nHole != JIGSAW_NO_HOLE && Has(JIGSAW_TOOL_SLIDE) && FindFreeCell(&column, &row) &&
             HoleDirections(column, row) != 0)
    {
        uint32_t direction = 0;
        // Ends at the lowest allowed direction. The condition above made sure that there is one.
        while ((HoleDirections(column, row) & (1u << direction)) == 0)
            ++direction;
        MoveHole(column, row, direction);
    }
    else if (Has(JIGSAW_SHIFT_LINES) && Has(JIGSAW_MOVE_VERTICAL) && m_nRows > 1)
        ShiftColumn(0, 1);
    else if (Has(JIGSAW_SHIFT_LINES) && Has(JIGSAW_MOVE_HORIZONTAL) && m_nColumns > 1)
        ShiftRow(0, 1);
}

// Finds the cell under a point, with the camera's offset added to the board's origin. The
// comparisons are strict, so a point right on a cell border belongs to no cell. With an origin of
// 10, a width of 64 and no camera offset, column 1 spans 74 to 138.
bool CJigsawBoard::CellAt(const JigsawGeometry& geometry, const float* camera, float x, float y,
                          uint32_t* column, uint32_t* row) const
{
    for (uint32_t i = 0; i < m_nColumns; ++i)
        for (uint32_t j = 0; j < m_nRows; ++j)
        {
            const float left = i * geometry.m_fCellWidth + geometry.m_fOriginX + camera[0];
            const float top = j * geometry.m_fCellHeight + geometry.m_fOriginY + camera[1];
            if (left < x && x < left + geometry.m_fCellWidth && top < y && y < top + geometry.m_fCellHeight)
            {
                *column = i;
                *row = j;
                return true;
            }
        }
    return false;
}

// Returns JIGSAW_PLAY_MOVED only when the board changed. A swap needs two clicks: the first
// selects a cell and the second, on another cell, swaps them.
JigsawPlay CJigsawBoard::Click(const JigsawGeometry& geometry, const float* camera, JigsawTool tool, float x,
                               float y)
{
    uint32_t column = 0;
    uint32_t row = 0;
    if (!CellAt(geometry, camera, x, y, &column, &row))
        return JIGSAW_PLAY_NONE;
    const uint32_t cell = CellIndex(column, row);
    if (HoldsHole(cell))
        return JIGSAW_PLAY_NONE;
    // A second click on the selected cell takes the selection back.
    if (cell == m_nSelectedCell)
    {
        m_nSelectedCell = JIGSAW_NO_SELECTION;
        return JIGSAW_PLAY_NONE;
    }
    const bool swap = tool == JIGSAW_CHOSEN_SWAP;
    if (m_nSelectedCell == JIGSAW_NO_SELECTION)
    {
        if (tool == JIGSAW_CHOSEN_SLIDE && m_nHole != JIGSAW_NO_HOLE && Has(JIGSAW_TOOL_SLIDE))
        {
            // Only a piece right beside the hole slides on a click; longer lines are moved by
            // dragging.
            if (!SlideToHole(column, row))
                return JIGSAW_PLAY_NONE;
        }
        else if (swap && Has(JIGSAW_TOOL_SWAP))
        {
            m_nSelectedCell = static_cast<uint16_t>(cell);
            return JIGSAW_PLAY_NONE;
        }
        else if (tool == JIGSAW_CHOSEN_ROTATE && Has(JIGSAW_TOOL_ROTATE))
            RotateCell(cell);
        else if (tool == JIGSAW_CHOSEN_FLIP && Has(JIGSAW_TOOL_FLIP))
            FlipCell(cell);
        else
            return JIGSAW_PLAY_NONE;
    }
    else if (swap && Has(JIGSAW_TOOL_SWAP))
        SwapCells(cell, m_nSelectedCell);
    else
    {
        // A cell is still selected here, so the click makes no move. Tools other than swap do
        // nothing until the selection is gone.
        if (swap)
            m_nSelectedCell = static_cast<uint16_t>(cell);
        return JIGSAW_PLAY_NONE;
    }
    m_nSelectedCell = JIGSAW_NO_SELECTION;
    return JIGSAW_PLAY_MOVED;
}

// Starts a drag by noting the cell under the pointer. The drag column and row stay at -1 when the
// pointer is off the board or on the hole, and Move and Release then leave the cells alone.
void CJigsawBoard::Press(const JigsawGeometry& geometry, const float* camera, JigsawTool tool, float x,
                         float y)
{
    // The marks of the last drag would otherwise stay beside the new ones.
    for (JigsawCell& cell : m_aCells)
        cell.m_nDragDirections = 0;
    m_nDragColumn = m_nDragRow = -1;
    uint32_t column = 0;
    uint32_t row = 0;
    if (CellAt(geometry, camera, x, y, &column, &row) && !HoldsHole(CellIndex(column, row)))
    {
        m_nDragColumn = static_cast<int32_t>(column);
        m_nDragRow = static_cast<int32_t>(row);
        if (tool == JIGSAW_CHOSEN_SLIDE && Has(JIGSAW_TOOL_SLIDE) && !Has(JIGSAW_SHIFT_LINES))
        {
            JigsawCell& pressed = m_aCells[CellIndex(column, row)];
            // A piece next to the hole moves alone. Otherwise the whole run between it and the
            // hole is marked, if they share a line.
            pressed.m_nDragDirections = GetHoleNeighbours(column, row);
            if (pressed.m_nDragDirections == 0)
                MarkLineToHole(column, row);
        }
    }
    std::fill(std::begin(m_vDragOffset), std::end(m_vDragOffset), 0.0f);
    m_vLastPointer[0] = x;
    m_vLastPointer[1] = y;
    m_vLastPointer[2] = 0.0f;
}

// With the hole in column 1 and column 4 pressed in the same row, columns 2, 3 and 4 get
// JIGSAW_DRAG_LEFT. Each loop walks from one edge towards the pressed cell, and marking stays set
// once the hole was passed. If the hole is on neither line, nothing is marked.
void CJigsawBoard::MarkLineToHole(uint32_t column, uint32_t row)
{
    // From the first cell next to the hole on each side up to the pressed cell, every cell may move.
    bool marking = false;
    for (uint32_t j = 0; j <= row; ++j)
        if (marking || (marking = j > 0 && HoldsHole(CellIndex(column, j - 1))))
            m_aCells[CellIndex(column, j)].m_nDragDirections |= JIGSAW_DRAG_UP;
    marking = false;
    for (uint32_t j = m_nRows; j-- > row;)
        if (marking || (marking = j + 1u < m_nRows && HoldsHole(CellIndex(column, j + 1))))
            m_aCells[CellIndex(column, j)].m_nDragDirections |= JIGSAW_DRAG_DOWN;
    marking = false;
    for (uint32_t i = 0; i <= column; ++i)
        if (marking || (marking = i > 0 && HoldsHole(CellIndex(i - 1, row))))
            m_aCells[CellIndex(i, row)].m_nDragDirections |= JIGSAW_DRAG_LEFT;
    marking = false;
    for (uint32_t i = m_nColumns; i-- > column;)
        if (marking || (marking = i + 1u < m_nColumns && HoldsHole(CellIndex(i + 1, row))))
            m_aCells[CellIndex(i, row)].m_nDragDirections |= JIGSAW_DRAG_RIGHT;
}

// Adds the pointer's movement since the last call to the drag offset. Both the drag column and the
// row are set at the press; when lines shift, the first move clears one of them, and the one left
// is the line being dragged.
void CJigsawBoard::Move(const JigsawGeometry& geometry, const float* camera, JigsawTool tool, float x,
                        float y)
{
    const float left = geometry.m_fOriginX + camera[0];
    const float top = geometry.m_fOriginY + camera[1];
    // The pointer is held within the board, so moving outside it adds no further offset.
    x = std::min(std::max(x, left), left + m_nColumns * geometry.m_fCellWidth);
    y = std::min(std::max(y, top), top + m_nRows * geometry.m_fCellHeight);
    const float dx = x - m_vLastPointer[0];
    const float dy = y - m_vLastPointer[1];
    // Stored before the early return, so that the next difference starts from here even if this
    // move is not used.
    m_vLastPointer[0] = x;
    m_vLastPointer[1] = y;
    if (tool != JIGSAW_CHOSEN_SLIDE || !Has(JIGSAW_TOOL_SLIDE) || (m_nDragColumn < 0 && m_nDragRow < 0))
        return;
    const bool horizontal = Has(JIGSAW_MOVE_HORIZONTAL);
    const bool vertical = Has(JIGSAW_MOVE_VERTICAL);
    const bool lines = Has(JIGSAW_SHIFT_LINES);
    if (m_nDragColumn >= 0 && m_nDragRow >= 0)
    {
        // The first move decides the line of a shift.
        if (std::abs(dx) > std::abs(dy) && horizontal)
        {
            // Only the axis with the larger movement is followed. A tie goes to the vertical one
            // when that is allowed.
            m_vDragOffset[0] += dx;
            if (lines)
                m_nDragColumn = -1;
        }
        else if (vertical)
        {
            m_vDragOffset[1] += dy;
            if (lines)
                m_nDragRow = -1;
        }
    }
    else if (horizontal && m_vDragOffset[0] != 0.0f)
        m_vDragOffset[0] += dx;
    else if (vertical && m_vDragOffset[1] != 0.0f)
        m_vDragOffset[1] += dy;
    // A lock whose move went nowhere leaves both offsets at 0: the line kept goes on following the pointer.
    else if (horizontal && m_nDragRow >= 0)
        m_vDragOffset[0] += dx;
    else if (vertical && m_nDragColumn >= 0)
        m_vDragOffset[1] += dy;
    // In a slide a piece goes at most one cell, so the offset is held to one cell each way. A line
    // shift may be dragged further.
    if (!lines)
    {
        m_vDragOffset[0] =
            std::min(std::max(m_vDragOffset[0], -geometry.m_fCellWidth), geometry.m_fCellWidth);
        m_vDragOffset[1] =
            std::min(std::max(m_vDragOffset[1], -geometry.m_fCellHeight), geometry.m_fCellHeight);
    }
}

namespace
{
// Whole cells an offset passed, counting from half a cell.
uint32_t CellsPassed(float offset, float size)
{
    // Half a cell already counts as the first one, and each further whole cell adds one: with a
    // size of 64, an offset of 90 gives 1 and 100 gives 2. The result is at least 1, so callers
    // first check that half a cell was passed. The size must be above 0 for the loop to end.
    float rest = std::abs(offset) - size / 2;
    uint32_t k = 1;
    while (rest > size)
    {
        rest -= size;
        ++k;
    }
    return k;
}
} // namespace

// Ends the drag, turns its offset into a move and reports through pressed whether a cell was held,
// which the caller could not learn after the reset below.
JigsawPlay CJigsawBoard::Release(const JigsawGeometry& geometry, JigsawTool tool, bool* pressed)
{
    *pressed = m_nDragColumn >= 0 || m_nDragRow >= 0;
    bool moved = false;
    if (Has(JIGSAW_SHIFT_LINES))
        moved = DropShift(geometry);
    else if (tool == JIGSAW_CHOSEN_SLIDE && Has(JIGSAW_TOOL_SLIDE) && m_nHole != JIGSAW_NO_HOLE && *pressed)
        moved = DropLine(geometry);
    if (moved)
        m_nSelectedCell = JIGSAW_NO_SELECTION;
    // This comes after the drop, which still reads the column, the row and the offset.
    m_nDragColumn = m_nDragRow = -1;
    std::fill(std::begin(m_vDragOffset), std::end(m_vDragOffset), 0.0f);
    std::fill(std::begin(m_vLastPointer), std::end(m_vLastPointer), 0.0f);
    return moved ? JIGSAW_PLAY_MOVED : JIGSAW_PLAY_NONE;
}

bool CJigsawBoard::DropShift(const JigsawGeometry& geometry)
{
    const float w = geometry.m_fCellWidth;
    const float h = geometry.m_fCellHeight;
    const float* offset = m_vDragOffset;
    // A press without a move has both the column and the row set but an offset of 0, so neither
    // test passes and nothing shifts.
    if (m_nDragColumn >= 0 && (offset[1] < -h / 2 || offset[1] > h / 2))
    {
        const uint32_t k = CellsPassed(offset[1], h) % m_nRows;
        // An upward drag becomes the downward shift with the same result: with 4 rows, a height of
        // 64 and an offset of -70, k is 1 and the column shifts by 3. The outer remainder turns a
        // full 4 back into 0.
        ShiftColumn(static_cast<uint32_t>(m_nDragColumn), offset[1] < 0 ? (m_nRows - k) % m_nRows : k);
        return true;
    }
    if (m_nDragRow >= 0 && (offset[0] < -w / 2 || offset[0] > w / 2))
    {
        const uint32_t k = CellsPassed(offset[0], w) % m_nColumns;
        ShiftRow(static_cast<uint32_t>(m_nDragRow), offset[0] < 0 ? (m_nColumns - k) % m_nColumns : k);
        return true;
    }
    return false;
}

// Moves the run of pieces between the pressed cell and the hole once the drag passed half a cell
// towards the hole.
bool CJigsawBoard::DropLine(const JigsawGeometry& geometry)
{
    uint32_t fc = 0;
    uint32_t fr = 0;
    if (!FindFreeCell(&fc, &fr))
        return false;
    // Both are valid cell numbers here: only a line shift clears one of them during a drag, and
    // Release sends those boards to DropShift.
    const uint32_t pc = static_cast<uint32_t>(m_nDragColumn);
    const uint32_t pr = static_cast<uint32_t>(m_nDragRow);
    const bool horizontal = Has(JIGSAW_MOVE_HORIZONTAL);
    const bool vertical = Has(JIGSAW_MOVE_VERTICAL);
    // The free cell travels to the pressed cell, each piece on the way moving one cell towards it.
    auto slide = [this](uint32_t from, uint32_t to, bool alongRow, uint32_t line)
    {
        // From 1 to 3 it swaps cells 1 and 2, then 2 and 3: the pieces of 2 and 3 end in 1 and 2,
        // and the hole ends in 3. The counter is signed because the step can be -1.
        const int32_t step = to > from ? 1 : -1;
        for (int32_t at = static_cast<int32_t>(from); at != static_cast<int32_t>(to); at += step)
        {
            const uint32_t a = static_cast<uint32_t>(at);
            const uint32_t b = static_cast<uint32_t>(at + step);
            std::swap(m_aCells[alongRow ? CellIndex(a, line) : CellIndex(line, a)],
                      m_aCells[alongRow ? CellIndex(b, line) : CellIndex(line, b)]);
        }
    };
    const float halfWidth = geometry.m_fCellWidth / 2;
    const float halfHeight = geometry.m_fCellHeight / 2;
    const float* offset = m_vDragOffset;
    // The first drop direction that applies is a move; on the wrong side of the free cell, or off its
    // line, nothing moves.
    if (offset[0] < -halfWidth && horizontal && fc + 1u < m_nColumns)
    {
        // For a drag to the left the hole must be left of the pressed piece in the same row. The
        // other three branches mirror this for their own direction.
        if (pr == fr && pc > fc)
            slide(fc, pc, true, fr);
    }
    else if (offset[0] > halfWidth && horizontal && fc > 0)
    {
        if (pr == fr && pc < fc)
            slide(fc, pc, true, fr);
    }
    else if (offset[1] < -halfHeight && vertical && fr + 1u < m_nRows)
    {
        if (pc == fc && pr > fr)
            slide(fr, pr, false, fc);
    }
    else if (offset[1] > halfHeight && vertical && fr > 0)
    {
        if (pc == fc && pr < fr)
            slide(fr, pr, false, fc);
    }
    else
        return false;
    return true;
}
