/*
 * Works out how to solve a jigsaw and plays swap and turn clicks on the running game. The three
 * solvers use only copies of a board, so a result holds just for the board it was made from and
 * must be played in order. Swaps and turns are found directly, slides by a depth-first search with
 * a rising bound, and line shifts by a breadth-first search. PlayJigsawClicks takes the first kind
 * of result; slides and shifts are handed back for the caller to play.
 */
#include "tests/game/minigames/jigsaw_player.h"

#include "game/minigames/jigsaw_level.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <queue>
#include <string>

std::vector<JigsawClick> SolveSwapsAndTurns(const CJigsawBoard& start)
{
    std::vector<JigsawClick> clicks;
    std::vector<JigsawCell> cells = start.m_aCells;
    // Each swap settles one cell for good, so a piece that is sought always lies further on.
    // Pieces 2, 0, 1 give clicks 0 and 1, which leave 0, 2, 1, then clicks 1 and 2, which leave 0,
    // 1, 2.
    for (uint32_t home = 0; home < cells.size(); ++home)
    {
        if (cells[home].m_nPiece == home)
            continue;
        const auto lying = std::find_if(cells.begin(), cells.end(),
                                        [home](const JigsawCell& cell) { return cell.m_nPiece == home; });
        if (lying == cells.end())
            continue;
        clicks.push_back({JIGSAW_CHOSEN_SWAP, home});
        clicks.push_back({JIGSAW_CHOSEN_SWAP, static_cast<uint32_t>(lying - cells.begin())});
        // Whole cells are exchanged, so a piece's turns travel with it and the loop below finds
        // them at its final place.
        std::swap(cells[home], *lying);
    }
    // Each click is taken as one turn more, and four turns as upright: a piece at 3 needs one
    // click, a piece at 1 needs three.
    for (uint32_t cell = 0; cell < cells.size(); ++cell)
        for (uint8_t turns = cells[cell].m_nTurns; turns % 4 != 0; ++turns)
            clicks.push_back({JIGSAW_CHOSEN_ROTATE, cell});
    return clicks;
}

namespace
{
// Iterative deepening over the free cell's moves, bounded by the pieces' distances from home.
class SlideSearch
{
public:
    explicit SlideSearch(const CJigsawBoard& board) : m_columns(board.m_nColumns), m_rows(board.m_nRows)
    {
        for (const JigsawCell& cell : board.m_aCells)
            m_pieces.push_back(cell.m_nPiece);
        m_hole = board.m_nHole;
    }

    // Tries one bound after another, starting from the distance sum, since a slide moves one piece
    // by one cell and no shorter solution can exist. As the bound grows by one, the first path
    // found is a shortest one. A board without its hole piece gives an empty path.
    std::vector<uint32_t> Run(uint32_t depth)
    {
        const auto free = std::find(m_pieces.begin(), m_pieces.end(), m_hole);
        if (free == m_pieces.end())
            return {};
        m_free = static_cast<uint32_t>(free - m_pieces.begin());
        for (uint32_t bound = Distance(); bound <= depth; ++bound)
        {
            m_path.clear();
            if (Search(0, bound, UINT32_MAX))
                return m_path;
        }
        return {};
    }

private:
    // Sums the columns and rows that each piece is away from home. The hole is left out: one slide
    // away from solved, a single piece is one cell off and the sum is 1, while counting the hole
    // would make it 2 and overstate the slides needed. The casts to int keep the differences from
    // wrapping below zero.
    uint32_t Distance() const
    {
        uint32_t sum = 0;
        for (uint32_t cell = 0; cell < m_pieces.size(); ++cell)
            if (m_pieces[cell] != m_hole)
                sum += static_cast<uint32_t>(std::abs(static_cast<int>(cell % m_columns) -
                                                      static_cast<int>(m_pieces[cell] % m_columns)) +
                                             std::abs(static_cast<int>(cell / m_columns) -
                                                      static_cast<int>(m_pieces[cell] / m_columns)));
        return sum;
    }

    // On success the path and pieces stay as the solution left them; on failure both are back as
    // they were on entry, which the caller's loop relies on.
    bool Search(uint32_t made, uint32_t bound, uint32_t previous)
    {
        const uint32_t distance = Distance();
        if (distance == 0)
            return true;
        // The distance is the least number of slides still needed, so with 3 made, 3 to go and a
        // bound of 5 this branch cannot finish in time.
        if (made + distance > bound)
            return false;
        const uint32_t column = m_free % m_columns, row = m_free / m_columns;
        uint32_t next[4];
        uint32_t count = 0;
        if (row > 0)
            next[count++] = m_free - m_columns;
        if (row + 1 < m_rows)
            next[count++] = m_free + m_columns;
        if (column > 0)
            next[count++] = m_free - 1;
        if (column + 1 < m_columns)
            next[count++] = m_free + 1;
        for (uint32_t i = 0; i < count; ++i)
        {
            const uint32_t cell = next[i];
            // Going back to the cell just left would only undo the last slide, which no shortest
            // path does.
            if (cell == previous)
                continue;
            const uint32_t free = m_free;
            std::swap(m_pieces[cell], m_pieces[free]);
            m_free = cell;
            m_path.push_back(cell);
            if (Search(made + 1, bound, free))
                return true;
            // Undone in full before the next neighbour is tried, because next[] was worked out for
            // the free cell as it lay on entry.
            m_path.pop_back();
            m_free = free;
            std::swap(m_pieces[cell], m_pieces[free]);
        }
        return false;
    }

    uint32_t m_columns;
    uint32_t m_rows;
    uint16_t m_hole = JIGSAW_NO_HOLE;
    // Must always be the index of m_hole in m_pieces; Run finds it and Search moves both together.
    uint32_t m_free = 0;
    std::vector<uint16_t> m_pieces;
    std::vector<uint32_t> m_path;
};

// One character per cell, used as the key of a board in SolveShifts. Turns are left out, so boards
// that differ only in them count as the same, and piece numbers must stay below 256 to keep their
// keys apart.
std::string Places(const CJigsawBoard& board)
{
    std::string places;
    for (const JigsawCell& cell : board.m_aCells)
        places += static_cast<char>(cell.m_nPiece);
    return places;
}
} // namespace

std::vector<uint32_t> SolveSlides(const CJigsawBoard& board, uint32_t depth)
{
    return SlideSearch(board).Run(depth);
}

// Boards are taken from the queue in order of shifts made, so the first solved one was reached
// with the fewest.
std::vector<JigsawShift> SolveShifts(const CJigsawBoard& start, uint32_t depth)
{
    std::string solved;
    for (uint32_t i = 0; i < start.CellCount(); ++i)
        solved += static_cast<char>(i);
    // Each board seen, with the shift that led to it from the board before.
    std::map<std::string, std::pair<std::string, JigsawShift>> seen;
    std::queue<std::pair<CJigsawBoard, uint32_t>> open;
    // The start has an empty string as its board before, which is where the walk back from the
    // solution stops.
    seen[Places(start)] = {std::string(), JigsawShift{}};
    open.push({start, 0});
    while (!open.empty())
    {
        // Copied rather than referenced, because pop destroys the front element.
        const auto [board, made] = open.front();
        open.pop();
        const std::string places = Places(board);
        if (places == solved)
        {
            std::vector<JigsawShift> shifts;
            // The walk runs from the solved board to the start, so each shift goes in at the front
            // to give the order of play.
            for (std::string at = places; !seen[at].first.empty(); at = seen[at].first)
                shifts.insert(shifts.begin(), seen[at].second);
            return shifts;
        }
        // Tested after the solved check, so a board reached with exactly depth shifts can still be
        // the answer.
        if (made == depth)
            continue;
        std::vector<JigsawShift> moves;
        // Shifts by 0 are left out because they change nothing. A board of 3 x 3 has 12 moves: two
        // lengths for each of three columns and three rows.
        for (uint32_t c = 0; c < board.m_nColumns; ++c)
            for (uint32_t k = 1; k < board.m_nRows; ++k)
                moves.push_back({true, c, k});
        for (uint32_t r = 0; r < board.m_nRows; ++r)
            for (uint32_t k = 1; k < board.m_nColumns; ++k)
                moves.push_back({false, r, k});
        for (const JigsawShift& move : moves)
        {
            CJigsawBoard next = board;
            if (move.column)
                next.ShiftColumn(move.line, move.k);
            else
                next.ShiftRow(move.line, move.k);
            const std::string key = Places(next);
            if (seen.count(key) != 0)
                continue;
            // Marked when queued, not when taken out, so a board reached by two ways is queued
            // once and keeps the earlier way.
            seen[key] = {places, move};
            open.push({next, made + 1});
        }
    }
    return {};
}

namespace
{
// The offered button of a tool SolveSwapsAndTurns uses.
uint32_t OfferedButton(JigsawTool tool)
{
    return tool == JIGSAW_CHOSEN_SWAP ? JIGSAW_BUTTON_SWAP + 1 : JIGSAW_BUTTON_ROTATE + 1;
}

// The frames until the move's animation has ended.
bool Settle(CGameDriver& driver, int32_t level)
{
    // The first frame runs before the animation is looked at, so that the click can take effect. A
    // level that is gone counts as settled; the next click in PlayJigsawClicks then finds it
    // missing.
    for (int i = 0; i < 30; ++i)
    {
        if (!driver.RunFrames(1))
            return false;
        bool moving = false;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CJigsaw* jigsaw = LevelOf<CJigsaw>(world, level);
                moving = jigsaw != nullptr && jigsaw->m_Board.m_nAnimation != JIGSAW_ANIM_NONE;
            });
        if (!moving)
            return true;
    }
    return false;
}
} // namespace

bool PlayJigsawClicks(CGameDriver& driver, int32_t level, const std::vector<JigsawClick>& clicks,
                      size_t limit)
{
    for (size_t i = 0; i < clicks.size() && i < limit; ++i)
    {
        const JigsawClick& click = clicks[i];
        bool found = false;
        JigsawTool chosen = JIGSAW_CHOSEN_NONE;
        float centre[3] = {};
        // Read anew for every click, since the one before may have changed the chosen tool or
        // ended the level. Nothing is clicked when another level has become current.
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CJigsaw* jigsaw = LevelOf<CJigsaw>(world, level);
                if (jigsaw == nullptr || world->m_nCurrentLevel != level)
                    return;
                found = true;
                chosen = jigsaw->ChosenTool();
                const uint32_t columns = jigsaw->m_Board.m_nColumns;
                jigsaw->CellCentre(click.cell % columns, click.cell / columns, centre);
            });
        if (!found)
            return false;
        if (chosen != click.tool)
        {
            const uint32_t id = OfferedButton(click.tool);
            if (!CMiniGameRun::IsGameButtonShown(driver, id))
                return false;
            CMiniGameRun::ClickGameButton(driver, id);
            // A failed ASSERT in a helper leaves only that helper, so the failure has to be asked
            // for here. An earlier fatal failure in the same test also ends the play.
            if (::testing::Test::HasFatalFailure())
                return false;
        }
        driver.Click(centre[0], centre[1]);
        if (!Settle(driver, level))
            return false;
    }
    return true;
}
