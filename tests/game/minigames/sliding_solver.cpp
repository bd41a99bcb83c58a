/*
 * Solves the puzzle with a breadth-first search over whole boards. Each board taken from the queue
 * gives one new board for each distance a piece can be dragged, and the map of seen keys stores
 * the key and drag it was first reached by. A drag of whatever length counts as one step, so the
 * first solved depth has the fewest drags. The answer is then read backwards through the map, from
 * the solved key to the start.
 */
#include "tests/game/minigames/sliding_solver.h"

#include <deque>
#include <string>
#include <unordered_map>

namespace
{
// The board as the search tells boards apart: per cell its piece's shape, whether it is the piece's anchor
// and whether it carries the goal mark; which piece of a shape lies where does not matter.
std::string Key(const CSlidingBoard& board)
{
    // One byte a cell: 0 is free, otherwise 1 + shape * 4, plus 2 for the anchor and 1 for the
    // goal. Shape 2 with both gives 1 + 8 + 2 + 1 = 12. Shapes up to 62 fit the byte without
    // meeting another value.
    std::string key;
    key.reserve(board.CellCount());
    for (uint32_t i = 0; i < board.CellCount(); ++i)
    {
        const SlidingTile& tile = board.Tiles()[i];
        if (tile.m_nSprite == SLIDING_FREE)
        {
            key += '\0';
            continue;
        }
        const bool anchor = tile.m_nAnchorRow * board.Columns() + tile.m_nAnchorColumn == i;
        key += static_cast<char>(1 + tile.m_nShape * 4 + (anchor ? 2 : 0) +
                                 ((tile.m_nFlags & SLIDING_GOAL) ? 1 : 0));
    }
    return key;
}

struct Step
{
    std::string from;
    SlidingMove move;
};
} // namespace

std::vector<SlidingMove> SolveSliding(const CSlidingBoard& start, const SlidingLayout& active)
{
    if (start.IsSolved(active))
        return {};
    // The start's empty from ends the walk back below.
    std::unordered_map<std::string, Step> seen = {{Key(start), {std::string(), {0, 0, 0}}}};
    std::deque<CSlidingBoard> open = {start};
    std::string solvedKey;
    while (!open.empty() && solvedKey.empty())
    {
        // A copy, since pop_front destroys the queued board while tile and shape still point into
        // this one.
        const CSlidingBoard board = open.front();
        open.pop_front();
        const std::string key = Key(board);
        std::vector<bool> tried(0x10000, false);
        for (uint32_t cell = 0; cell < board.CellCount() && solvedKey.empty(); ++cell)
        {
            const SlidingTile& tile = board.Tiles()[cell];
            const SlidingShape* shape = board.ShapeOf(cell);
            if (shape == nullptr || tried[tile.m_nPiece])
                continue;
            tried[tile.m_nPiece] = true;
            const int32_t steps[4][3] = {{-1, 0, SLIDING_MOVE_ROW},
                                         {1, 0, SLIDING_MOVE_ROW},
                                         {0, -1, SLIDING_MOVE_COLUMN},
                                         {0, 1, SLIDING_MOVE_COLUMN}};
            for (const auto& step : steps)
            {
                if ((shape->m_nMovement & step[2]) == 0)
                    continue;
                // Distances grow until the first refusal, as a piece cannot jump over what stops
                // it.
                for (int32_t k = 1; !Failed(board.CanMovePieceBy(cell, step[0] * k, step[1] * k)); ++k)
                {
                    CSlidingBoard next = board;
                    next.MovePiece(cell, step[0] * k, step[1] * k);
                    const std::string nextKey = Key(next);
                    // The first way to a key is kept, being no longer than later ones. Only that
                    // board is queued, so the piece numbers in the moves fit its path.
                    if (!seen.emplace(nextKey, Step{key, {tile.m_nPiece, step[0] * k, step[1] * k}}).second)
                        continue;
                    if (next.IsSolved(active))
                    {
                        // The break ends only the distances; another direction may still replace
                        // this key, but with a board of equal depth.
                        solvedKey = nextKey;
                        break;
                    }
                    open.push_back(next);
                }
            }
        }
    }
    std::vector<SlidingMove> moves;
    // Without a solution solvedKey is empty and the list stays empty.
    for (std::string key = solvedKey; !key.empty() && !seen[key].from.empty(); key = seen[key].from)
        moves.insert(moves.begin(), seen[key].move);
    return moves;
}
