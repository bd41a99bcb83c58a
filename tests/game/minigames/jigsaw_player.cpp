#include "tests/game/minigames/jigsaw_player.h"

#include "game/minigames/jigsaw_level.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/minigame_run.h"

#include <gtest/gtest.h>

#include <algorithm>

std::vector<JigsawClick> SolveSwapsAndTurns(const CJigsawBoard& start)
{
    std::vector<JigsawClick> clicks;
    std::vector<JigsawCell> cells = start.m_aCells;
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
        std::swap(cells[home], *lying);
    }
    for (uint32_t cell = 0; cell < cells.size(); ++cell)
        for (uint8_t turns = cells[cell].m_nTurns; turns % 4 != 0; ++turns)
            clicks.push_back({JIGSAW_CHOSEN_ROTATE, cell});
    return clicks;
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
            if (::testing::Test::HasFatalFailure())
                return false;
        }
        driver.Click(centre[0], centre[1]);
        if (!Settle(driver, level))
            return false;
    }
    return true;
}
