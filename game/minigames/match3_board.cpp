/*
 * Keeps the pieces in one vector, row after row, and works out matches, falls and remaining moves
 * on it. A cell goes round a cycle that the caller drives: Deal leaves it falling, SetCellStates
 * can settle it, FindMatches marks it as matched, and CollapseAndRefill closes the gaps and sets
 * new pieces falling. Questions about a move not yet made are answered without touching the board,
 * by passing a kind to try at a place and the cells to leave out; the answers rest on HasLineRun
 * and CountSide. Resize must come first, as it sets the sizes and kinds the rest relies on.
 */
#include "game/minigames/match3_board.h"

#include "core/random.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// The remainder of a division in [0, n).
int32_t Wrap(int32_t value, int32_t n)
{
    // The remainder in C++ takes the sign of the dividend: -1 % 5 is -1, which becomes 4 here. n
    // must not be 0.
    const int32_t r = value % n;
    return r < 0 ? r + n : r;
}
} // namespace

// Existing pieces are lost, even when the size stays the same. Kinds run from firstKind to
// firstKind + kindCount - 1.
void CMatch3Board::Resize(uint32_t width, uint32_t height, uint32_t kindCount, uint32_t firstKind)
{
    m_nWidth = width;
    m_nHeight = height;
    m_nKindCount = kindCount;
    m_nFirstKind = firstKind;
    m_cells.assign(static_cast<size_t>(width) * height, Match3Cell{});
}

// Compares places and not numbers: with a width of 8, cells 7 and 8 follow each other but lie at
// (7, 0) and (0, 1), a distance of 8. Diagonal cells have distance 2 and are no neighbours;
// neither is a cell to itself.
bool CMatch3Board::AreNeighbours(uint32_t a, uint32_t b) const
{
    const int32_t ax = static_cast<int32_t>(a % m_nWidth), ay = static_cast<int32_t>(a / m_nWidth);
    const int32_t bx = static_cast<int32_t>(b % m_nWidth), by = static_cast<int32_t>(b / m_nWidth);
    return std::abs(ax - bx) + std::abs(ay - by) == 1;
}

uint16_t CMatch3Board::RandomKind()
{
    if (m_nKindCount == 0)
        return static_cast<uint16_t>(m_nFirstKind);
    const uint64_t r = Random(m_pRandom);
    // Scales a number below 2^32 to the range of kinds without a division. With 5 kinds, r =
    // 0x80000000 gives 2.5, cut to 2, so the result is the first kind plus 2.
    return static_cast<uint16_t>(m_nFirstKind + ((r * m_nKindCount) >> 32));
}

// Cells are dealt from the top left, so the run tests need to look only left and up at pieces
// already placed. All cells start as falling and must settle before FindMatches considers them.
void CMatch3Board::Deal(float cellHeight)
{
    std::fill(m_cells.begin(), m_cells.end(), Match3Cell{});
    // Steps to the next kind and from the last back to the first: with kinds 3 to 7, 7 becomes 3.
    // The lower bound of 1 avoids a division by zero when there are no kinds.
    const auto nudge = [this](uint32_t kind)
    { return m_nFirstKind + (kind - m_nFirstKind + 1) % std::max<uint32_t>(m_nKindCount, 1); };
    for (int32_t y = 0; y < static_cast<int32_t>(m_nHeight); ++y)
        for (int32_t x = 0; x < static_cast<int32_t>(m_nWidth); ++x)
        {
            uint32_t kind = RandomKind();
            if (!IsFreeOfRowRun(x, y, MATCH3_RUN, kind))
                kind = nudge(kind);
            if (!IsFreeOfColumnRun(x, y, MATCH3_RUN, kind))
                kind = nudge(kind);
            // The step made for the column can bring back a row run, so the row is tested again.
            // If 5 would complete the row and 4 the column, a drawn 4 becomes 5 and then 6. With
            // three or more kinds the result completes neither.
            if (!IsFreeOfRowRun(x, y, MATCH3_RUN, kind))
                kind = nudge(kind);
            Match3Cell& cell = At(x, y);
            cell.m_nKind = static_cast<uint16_t>(kind);
            cell.m_nState = MATCH3_CELL_FALLING;
            // Higher rows get a longer drop: with 8 rows of height 10, row 0 gets 85 and row 7
            // gets 15.
            cell.m_fDrop = (static_cast<float>(m_nHeight - static_cast<uint32_t>(y)) + 0.5f) * cellHeight;
        }
}

// n counts the equal pieces beside the tested one, so 2 means a run of three. Two left neighbours
// are looked at, and columns below n return early because they have too few; this also keeps the
// index inside the row.
bool CMatch3Board::IsFreeOfRowRun(int32_t column, int32_t row, int32_t n, uint32_t kind) const
{
    if (column < n)
        return true;
    const int32_t same = (At(column - 1, row).m_nKind == kind) + (At(column - 2, row).m_nKind == kind);
    return same != n;
}

bool CMatch3Board::IsFreeOfColumnRun(int32_t column, int32_t row, int32_t n, uint32_t kind) const
{
    if (row < n)
        return true;
    const int32_t same = (At(column, row - 1).m_nKind == kind) + (At(column, row - 2).m_nKind == kind);
    return same != n;
}

// Looks at one place beside the tested cell and returns whether the walk may go on; an equal piece
// adds to *pCount. With a shift, i is the place after the move and p the place its piece comes
// from now. With length 8 and shift 3, place 2 is filled from 5.
bool CMatch3Board::CountSide(bool alongRow, int32_t column, int32_t row, int32_t i, int32_t shift,
                             uint32_t kind, uint32_t a, uint32_t b, bool right, int32_t* pCount) const
{
    const int32_t length = static_cast<int32_t>(alongRow ? m_nWidth : m_nHeight);
    int32_t p = i;
    if (shift > 0)
        p = (i + shift) % length;
    else if (shift < 0)
        p = (length + shift + i) % length;
    // Past the edge there is nothing to count. The walk may go on, as HasLineRun limits its
    // length.
    if (p < 0 || p >= length)
        return true;
    const uint32_t index = alongRow ? Index(p, row) : Index(column, p);
    // The pieces of a and b are the ones being moved, so their present cells cannot support the
    // run and end it.
    if (index == a || index == b)
        return false;
    const Match3Cell& cell = m_cells[index];
    // A cell that is falling or matched adds nothing but does not end the walk either.
    if (cell.m_nState != MATCH3_CELL_SETTLED)
        return true;
    // A piece fetched from round the end is no neighbour. On the right, length 8, i = 6 and shift
    // 3 give 9, which is past the end, so the walk stops although p is the valid place 1.
    if (right ? i + shift >= length : i + shift < 0)
        return false;
    if (cell.m_nKind != kind)
        return false;
    ++*pCount;
    return true;
}

// The tested cell itself is not counted, so n = 2 asks for three in a line. Both sides add to one
// count: one equal piece on the left and one on the right are enough, as are two on the same side.
bool CMatch3Board::HasLineRun(bool alongRow, int32_t column, int32_t row, int32_t shift, int32_t n,
                              uint32_t kind, uint32_t a, uint32_t b) const
{
    const int32_t at = alongRow ? column : row;
    int32_t count = 0;
    for (int32_t i = at - 1; i >= at - n; --i)
        if (!CountSide(alongRow, column, row, i, shift, kind, a, b, false, &count))
            break;
    for (int32_t i = at + 1; i <= at + n; ++i)
        if (!CountSide(alongRow, column, row, i, shift, kind, a, b, true, &count))
            break;
    return count >= n;
}

bool CMatch3Board::HasRowRun(int32_t column, int32_t row, int32_t shift, int32_t n, uint32_t kind, uint32_t a,
                             uint32_t b) const
{
    return HasLineRun(true, column, row, shift, n, kind, a, b);
}

bool CMatch3Board::HasColumnRun(int32_t column, int32_t row, int32_t shift, int32_t n, uint32_t kind,
                                uint32_t a, uint32_t b) const
{
    return HasLineRun(false, column, row, shift, n, kind, a, b);
}

// For a piece put down with the rest of the board at rest, hence shift 0; a run in either
// direction is enough.
bool CMatch3Board::FormsRun(int32_t column, int32_t row, int32_t n, uint32_t kind, uint32_t a,
                            uint32_t b) const
{
    return HasRowRun(column, row, 0, n, kind, a, b) || HasColumnRun(column, row, 0, n, kind, a, b);
}

// A negative column means that the row moves. Each place is tested with the piece it would
// receive: with length 6 and shift 2, place 0 gets the piece of 2 and place 5 that of 1. This is
// the movement RotateLine makes for k = 2, so the two must keep the same sign.
bool CMatch3Board::ShiftFormsRun(int32_t column, int32_t row, int32_t shift, int32_t n) const
{
    const bool alongRow = column < 0;
    const int32_t length = static_cast<int32_t>(alongRow ? m_nWidth : m_nHeight);
    bool counted = false;
    for (int pass = 0; pass < 2; ++pass)
        for (int32_t i = 0; i < length; ++i)
        {
            const int32_t from = Wrap(i + shift, length);
            const uint32_t source = alongRow ? Index(from, row) : Index(column, from);
            const uint32_t kind = m_cells[source].m_nKind;
            const int32_t x = alongRow ? i : column;
            const int32_t y = alongRow ? row : i;
            // Along the moved line with the shift, then across it as the pieces come to rest.
            const bool along = alongRow == (pass == 0);
            // Lines crossing the moved one stay where they are, so the second pass uses shift 0.
            // Passing source as a left-out cell keeps a piece from counting itself.
            if (HasLineRun(along, x, y, pass == 0 ? shift : 0, n, kind, source, MATCH3_NO_CELL))
                counted = true;
        }
    return counted;
}

void CMatch3Board::RotateLine(int32_t column, int32_t row, int32_t k)
{
    const bool alongRow = column < 0;
    const int32_t length = static_cast<int32_t>(alongRow ? m_nWidth : m_nHeight);
    // Works from a copy, since writing in place would overwrite pieces not yet moved. A positive k
    // moves towards lower numbers: with length 4 and k = 1, the piece of place 0 goes to 3. State
    // and drop travel with the piece.
    std::vector<Match3Cell> line(static_cast<size_t>(length));
    for (int32_t i = 0; i < length; ++i)
        line[static_cast<size_t>(i)] = alongRow ? At(i, row) : At(column, i);
    for (int32_t i = 0; i < length; ++i)
    {
        const int32_t to = Wrap(i - k, length);
        (alongRow ? At(to, row) : At(column, to)) = line[static_cast<size_t>(i)];
    }
}

bool CMatch3Board::IsSwapValid(uint32_t selected, uint32_t clicked) const
{
    const Match3Cell& s = m_cells[selected];
    const Match3Cell& c = m_cells[clicked];
    // Exchanging equal pieces would change nothing on the board, so it can make no new run.
    if (s.m_nKind == c.m_nKind)
        return false;
    const int32_t sx = static_cast<int32_t>(selected % m_nWidth),
                  sy = static_cast<int32_t>(selected / m_nWidth);
    const int32_t cx = static_cast<int32_t>(clicked % m_nWidth),
                  cy = static_cast<int32_t>(clicked / m_nWidth);
    // Each place is tried with the other's kind, and one run at either end is enough. Whether the
    // two cells touch is not asked here; AreNeighbours answers that.
    return FormsRun(sx, sy, MATCH3_RUN, c.m_nKind, selected, clicked) ||
           FormsRun(cx, cy, MATCH3_RUN, s.m_nKind, selected, clicked);
}

void CMatch3Board::Swap(uint32_t a, uint32_t b)
{
    std::swap(m_cells[a], m_cells[b]);
}

// Collects equal pieces along each line and marks them once there are three. A run of five adds 3
// at its third piece and 1 at each of the next two, so the count is 5. Falling cells are passed
// over without ending the run.
uint32_t CMatch3Board::FindLineMatches(bool alongRow)
{
    const int32_t lines = static_cast<int32_t>(alongRow ? m_nHeight : m_nWidth);
    const int32_t length = static_cast<int32_t>(alongRow ? m_nWidth : m_nHeight);
    uint32_t count = 0;
    std::vector<uint32_t> run;
    for (int32_t line = 0; line < lines; ++line)
    {
        run.clear();
        for (int32_t i = 0; i < length; ++i)
        {
            const uint32_t index = alongRow ? Index(i, line) : Index(line, i);
            Match3Cell& cell = m_cells[index];
            // Matched cells still take part, so the column pass can use a piece that the row pass
            // has already marked.
            if (cell.m_nState != MATCH3_CELL_SETTLED && cell.m_nState != MATCH3_CELL_MATCHED)
                continue;
            if (run.empty() || m_cells[run.back()].m_nKind != cell.m_nKind)
                run.clear();
            run.push_back(index);
            if (run.size() < 3)
                continue;
            for (uint32_t member : run)
                if (m_cells[member].m_nState != MATCH3_CELL_MATCHED)
                {
                    m_cells[member].m_nState = MATCH3_CELL_MATCHED;
                    ++count;
                }
        }
    }
    return count;
}

// Returns the number of newly marked cells, not of runs: a row and a column of three sharing a
// corner give 3 + 2 = 5.
uint32_t CMatch3Board::FindMatches()
{
    const uint32_t rows = FindLineMatches(true);
    return rows + FindLineMatches(false);
}

// The drop is cleared too, so cells leaving the falling state rest exactly in their place. A
// result of 0 means that no cell was in the from state.
uint32_t CMatch3Board::SetCellStates(uint32_t from, uint32_t to)
{
    uint32_t count = 0;
    for (Match3Cell& cell : m_cells)
        if (cell.m_nState == from)
        {
            cell.m_nState = to;
            cell.m_fDrop = 0.0f;
            ++count;
        }
    return count;
}

// The first pass lets settled pieces sink, column by column; the second gives matched cells a new
// piece. The result counts only the pieces that sank, so it can be 0 although cells were refilled,
// as when the matches lay in the top row.
uint32_t CMatch3Board::CollapseAndRefill(float cellHeight)
{
    uint32_t moved = 0;
    const int32_t width = static_cast<int32_t>(m_nWidth), height = static_cast<int32_t>(m_nHeight);
    for (int32_t x = 0; x < width; ++x)
    {
        // write is the lowest row still to be filled. If rows 3 and 4 of 5 are matched, the piece
        // of row 2 goes to row 4 with a drop of two cell heights, and row 1 follows to row 3.
        int32_t write = height - 1;
        for (int32_t r = height - 1; r >= 0; --r)
        {
            Match3Cell& cell = At(x, r);
            if (cell.m_nState != MATCH3_CELL_SETTLED)
                continue;
            if (write != r)
            {
                // Drop and state are set before the exchange because cell refers to the place:
                // afterwards it would name the piece that came up.
                cell.m_fDrop = static_cast<float>(write - r) * cellHeight;
                cell.m_nState = MATCH3_CELL_FALLING;
                std::swap(cell, At(x, write));
                ++moved;
            }
            --write;
        }
    }
    for (int32_t x = 0; x < width; ++x)
    {
        int32_t added = 0;
        for (int32_t r = height - 1; r >= 0; --r)
        {
            Match3Cell& cell = At(x, r);
            if (cell.m_nState != MATCH3_CELL_MATCHED)
                continue;
            ++added;
            // New pieces of one gap fall as a block. With rows 0 and 1 to fill, row 1 gets 1 + 1
            // and row 0 gets 2 + 0, so both drop two cell heights and keep their distance.
            cell.m_fDrop = static_cast<float>(added + r) * cellHeight;
            cell.m_nState = MATCH3_CELL_FALLING;
            cell.m_nKind = RandomKind();
        }
    }
    return moved;
}

// Several rules can find the same piece; the flag keeps it from being counted twice.
void CMatch3Board::MarkMovable(uint32_t index, uint16_t* pCount)
{
    if (m_cells[index].m_bMovable != 0)
        return;
    m_cells[index].m_bMovable = 1;
    ++*pCount;
}

bool CMatch3Board::SameKinds(uint32_t a, uint32_t b, uint32_t c) const
{
    return m_cells[a].m_nKind == m_cells[b].m_nKind && m_cells[b].m_nKind == m_cells[c].m_nKind;
}

// Counts the pieces that can be moved into a run, not the moves, and leaves them flagged for
// MovableCell. Old flags are cleared first, so the result depends only on the present board and
// the modes.
uint16_t CMatch3Board::CountMoves(uint8_t modes)
{
    for (Match3Cell& cell : m_cells)
        cell.m_bMovable = 0;
    uint16_t count = 0;
    const int32_t width = static_cast<int32_t>(m_nWidth), height = static_cast<int32_t>(m_nHeight);
    // Tests the piece of b in a's cell and the piece of a in b's cell.
    const auto pair = [&](int32_t ax, int32_t ay, int32_t bx, int32_t by, bool rowTest, bool columnTest)
    {
        const uint32_t a = Index(ax, ay), b = Index(bx, by);
        const auto runs = [&](int32_t x, int32_t y, uint32_t kind)
        {
            return (rowTest && HasRowRun(x, y, 0, MATCH3_RUN, kind, a, b)) ||
                   (columnTest && HasColumnRun(x, y, 0, MATCH3_RUN, kind, a, b));
        };
        if (m_cells[b].m_bMovable == 0 && runs(ax, ay, m_cells[b].m_nKind))
            MarkMovable(b, &count);
        if (m_cells[a].m_bMovable == 0 && runs(bx, by, m_cells[a].m_nKind))
            MarkMovable(a, &count);
    };
    const bool shift = (modes & MATCH3_MODE_SHIFT) != 0, shiftOne = (modes & MATCH3_MODE_SHIFT_ONE) != 0;
    // Exchanging neighbours can complete a run in either direction, so both are tested. Pairs are
    // formed to the right and downwards only, which meets each pair once.
    if ((modes & MATCH3_MODE_SWAP) != 0 || (shift && shiftOne))
    {
        for (int32_t x = 0; x + 1 < width; ++x)
            for (int32_t y = 0; y < height; ++y)
                pair(x, y, x + 1, y, true, true);
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y + 1 < height; ++y)
                pair(x, y, x, y + 1, true, true);
    }
    // A free shift can bring a piece to any place in its line, so all distances are tried. The
    // rest of the line moves along with it, so only runs across the line are tested here.
    if (shift && !shiftOne)
    {
        for (int32_t x = 0; x + 1 < width; ++x)
            for (int32_t y = 0; y < height; ++y)
                for (int32_t d = 1; x + d < width; ++d)
                    pair(x, y, x + d, y, false, true);
        for (int32_t x = 0; x < width; ++x)
            for (int32_t y = 0; y + 1 < height; ++y)
                for (int32_t d = 1; y + d < height; ++d)
                    pair(x, y, x, y + d, true, false);
        // Runs along the line can arise by going round the end: in A A x x A, a shift by one
        // brings the last piece beside the first two. That lone piece is marked. With a length of
        // 3 the three cells would already be the whole line.
        if (width > 3)
            for (int32_t y = 0; y < height; ++y)
            {
                if (SameKinds(Index(0, y), Index(1, y), Index(width - 1, y)))
                    MarkMovable(Index(width - 1, y), &count);
                if (SameKinds(Index(0, y), Index(width - 2, y), Index(width - 1, y)))
                    MarkMovable(Index(0, y), &count);
            }
        if (height > 3)
            for (int32_t x = 0; x < width; ++x)
            {
                if (SameKinds(Index(x, 0), Index(x, 1), Index(x, height - 1)))
                    MarkMovable(Index(x, height - 1), &count);
                if (SameKinds(Index(x, 0), Index(x, height - 2), Index(x, height - 1)))
                    MarkMovable(Index(x, 0), &count);
            }
    }
    return count;
}

// k counts from 1: with movable cells 4, 9 and 12, k = 2 gives 9. It goes down only at movable
// cells, and a k beyond their number gives MATCH3_NO_CELL.
uint16_t CMatch3Board::MovableCell(uint32_t k) const
{
    for (uint32_t i = 0; i < m_cells.size(); ++i)
        if (m_cells[i].m_bMovable != 0 && --k == 0)
            return static_cast<uint16_t>(i);
    return MATCH3_NO_CELL;
}

// Marks the pieces and leaves their replacement to CollapseAndRefill. Cells of the chosen kind are
// marked whatever their state, falling ones included.
uint16_t CMatch3Board::RemoveMostCommonKind(uint32_t* pMarked)
{
    *pMarked = 0;
    std::vector<uint32_t> counts(m_nKindCount, 0);
    // The test keeps the index below inside counts, which has one entry per kind of the board.
    for (const Match3Cell& cell : m_cells)
        if (IsKind(cell.m_nKind))
            ++counts[cell.m_nKind - m_nFirstKind];
    uint32_t best = 0;
    // The strict comparison gives a tie to the lower kind: counts of 4, 7 and 7 for kinds 3 to 5
    // choose kind 4.
    for (uint32_t k = 1; k < counts.size(); ++k)
        if (counts[k] > counts[best])
            best = k;
    // The empty case must be tested first, as counts[best] would otherwise read an entry that does
    // not exist. *pMarked is then still 0.
    if (counts.empty() || counts[best] == 0)
        return MATCH3_NO_KIND;
    const uint16_t kind = static_cast<uint16_t>(m_nFirstKind + best);
    for (Match3Cell& cell : m_cells)
        if (cell.m_nKind == kind)
        {
            cell.m_nState = MATCH3_CELL_MATCHED;
            ++*pMarked;
        }
    return kind;
}
