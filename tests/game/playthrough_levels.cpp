#include "tests/game/playthrough_levels.h"

#include "tests/game/levels/level_solvers.h"

#include "core/math3d.h"
#include "core/world_private.h"
#include "engine3d/object.h"
#include "game/levels/conditional_tooltip.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/minigames/jigsaw_level.h"
#include "game/minigames/match3.h"
#include "game/minigames/shoot_level.h"
#include "game/minigames/sliding.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/levels/scene_world.h"
#include "tests/game/minigames/jigsaw_player.h"
#include "tests/game/minigames/sliding_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
using Point = ScreenPoint;

// ---- hidden-object scenes

// The arrow that leads on to a later level.
bool ForwardArrow(CGameDriver& driver, Point* place)
{
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world) { found = ::ForwardArrow(world, place); });
    return found;
}

// The place of the first part still to find in the step; false without one.
bool FirstFindable(CGameDriver& driver, Point* place)
{
    const std::vector<Point> targets = FindableParts(driver);
    if (targets.empty())
        return false;
    *place = targets.front();
    return true;
}

// Whether the current level is done (a done mini-game waits for its arrow to be clicked).
bool LevelDone(CGameDriver& driver)
{
    bool done = false;
    driver.Do(
        [&done](CHiddenObjectsWorld* world)
        {
            const CLevel* level = dynamic_cast<const CLevel*>(world->CurrentLevel());
            done = level != nullptr && level->m_nState == LEVEL_STATE_DONE;
        });
    return done;
}

// The conditional tooltip that the scene opened with an object selected, or null.
CConditionalTooltip* SelectingTooltip(CHiddenObjectsWorld* world)
{
    CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
    auto* tooltip = scene != nullptr ? dynamic_cast<CConditionalTooltip*>(scene->m_pOpenTooltip) : nullptr;
    return tooltip != nullptr && tooltip->m_nSelection != TOOLTIP_NO_SELECTION ? tooltip : nullptr;
}

// The slot of the open conditional tooltip that takes its selection: the middle of the screen points
// that hit it, or false without a selection or such a slot.
bool SlotForSelection(CGameDriver& driver, Point* place)
{
    bool found = false;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CConditionalTooltip* tooltip = SelectingTooltip(world);
            if (tooltip == nullptr || tooltip->m_nTooltipState != TOOLTIP_OPEN ||
                tooltip->m_pCollisionObject == nullptr || tooltip->m_pSceneObject == nullptr)
            {
                return;
            }
            const float width = static_cast<float>(world->m_pPrivate->m_nVirtualWidth);
            const float height = static_cast<float>(world->m_pPrivate->m_nVirtualHeight);
            tooltip->m_pCollisionObject->SetMatrixPointer(tooltip->m_pSceneObject->GetMatrix());
            for (uint32_t r = 0; !found; ++r)
            {
                const ConditionalTooltipPart* record = tooltip->Record(r);
                if (record == nullptr)
                    break;
                const auto& accepted = record->m_aAccepted;
                if (std::find(accepted.begin(), accepted.end(), tooltip->m_nSelection) == accepted.end())
                    continue;
                float sumX = 0.0f, sumY = 0.0f;
                int hits = 0;
                for (float y = 2.0f; y < height; y += 4.0f)
                    for (float x = 2.0f; x < width; x += 4.0f)
                        if (!Failed(tooltip->HitTestPart(record->m_nManagedPart, x, y, nullptr, nullptr)))
                        {
                            sumX += x;
                            sumY += y;
                            ++hits;
                        }
                if (hits == 0)
                    continue;
                *place = {sumX / static_cast<float>(hits), sumY / static_cast<float>(hits)};
                found = true;
            }
            tooltip->m_pCollisionObject->UseOwnMatrix();
        });
    return found;
}

// An object taken by a conditional tooltip is given to its slot once the panel is open.
bool GiveToTooltip(CPlaythroughRun& run)
{
    bool selected = false;
    run.Driver().Do([&selected](CHiddenObjectsWorld* world)
                    { selected = SelectingTooltip(world) != nullptr; });
    if (!selected)
        return false;
    Point slot;
    for (int i = 0; i < 60 && !SlotForSelection(run.Driver(), &slot); ++i)
        run.Frames(1);
    if (!SlotForSelection(run.Driver(), &slot))
        return false;
    run.Driver().Click(slot.x, slot.y);
    return run.Frames(2);
}

// The right answer clicked where the quiz drew it, then confirmed.
bool AnswerQuiz(CPlaythroughRun& run)
{
    CGameDriver& driver = run.Driver();
    Point target;
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world) { found = QuizAnswerPlace(world, true, &target); });
    if (!found)
        return false;
    // The question and its answers, for the level's contact sheet.
    run.Picture("level" + std::to_string(driver.Level()) + "_quiz");
    driver.Click(target.x, target.y);
    run.Frames(2);
    // The dialog's next button confirms the choice (Space stands for it); without the dialog a second
    // click on the answer does.
    bool dialog = false;
    driver.Do([&dialog](CHiddenObjectsWorld* world) { dialog = world->m_pMenuDialog != nullptr; });
    if (dialog)
        driver.Key(VK_SPACE);
    else
        driver.Click(target.x, target.y);
    return run.Frames(2);
}

// ---- match-three

// Frames until the board rests or the game left the level.
bool Match3Idle(CPlaythroughRun& run, int32_t index, int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        bool idle = false;
        run.Driver().Do([&](CHiddenObjectsWorld* world) { idle = Match3Resting(world, index); });
        // A message over the board (the level's last words once the goal is reached) ends the wait.
        if (idle || run.Driver().State() == GAME_STATE_LEVEL_MESSAGE)
            return true;
        if (!run.Frames(1))
            return false;
    }
    return false;
}

// ---- sliding puzzle

// A drag of the piece by whole cells: pressed on its anchor, let go that many cells away.
bool DragPiece(CPlaythroughRun& run, int32_t index, uint16_t piece, float columns, float rows)
{
    float from[3] = {};
    float cell[2] = {};
    bool found = false;
    run.Driver().Do([&](CHiddenObjectsWorld* world)
                    { found = SlidingPieceAt(world, index, piece, from, cell); });
    if (!found)
        return false;
    run.Driver().Press(from[0], from[1]);
    run.Frames(1);
    run.Driver().Release(from[0] + columns * cell[0], from[1] + rows * cell[1]);
    return run.Frames(1);
}

} // namespace

bool PlayScene(CPlaythroughRun& run, int32_t level, bool stopAtFirstStep, const FindChoice& choose)
{
    CGameDriver& driver = run.Driver();
    const auto ending = [&driver] { return InEnding(driver.State()); };
    // Messages read on until play goes on; false once the game has left for its ending (the last scene's
    // last find leads there), which the caller meets.
    const auto toPlay = [&run, &ending]
    {
        for (int i = 0; i < 300 && !ending(); ++i)
            if (run.ToPlay(1))
                return true;
        return false;
    };
    if (!toPlay())
        return false;
    const uint32_t first = ViewScene(driver).state;
    // Clicks in a row that found nothing: the scene does not take its objects.
    int misses = 0;
    for (int guard = 0; guard < 80 && misses < 10; ++guard)
    {
        if (driver.Level() == level && driver.State() != GAME_STATE_PLAYING && !toPlay())
            return driver.Level() != level || ending();
        const SceneView view = ViewScene(driver);
        if (view.level != level)
            return true;
        if (stopAtFirstStep && view.state != first)
            return true;
        if (view.state == LEVEL_STATE_QUIZZ)
        {
            // The answers come in first.
            run.Frames(12);
            if (!AnswerQuiz(run))
                return false;
            run.Frames(2);
        }
        else if (view.state == LEVEL_STATE_DONE)
        {
            // The arrow shows once the scene's last finds have faded.
            Point arrow;
            for (int attempt = 0; attempt < 5 && ForwardArrow(driver, &arrow); ++attempt)
            {
                run.Frames(10);
                driver.Click(arrow.x, arrow.y);
                run.Frames(2);
                if (run.Until(GAME_STATE_LEVEL_LOADING, 20) || driver.Level() != level)
                    return true;
            }
            return false;
        }
        else
        {
            Point target;
            if (!(choose ? choose(run, &target) : FirstFindable(driver, &target)))
            {
                // A found entry leaves the toolbar's list through its highlight and fade first.
                if (!run.Frames(1))
                    return false;
                continue;
            }
            const uint32_t found = FoundParts(driver);
            // One object at a time: a find may bring others along.
            driver.Click(target.x, target.y);
            run.Frames(1);
            GiveToTooltip(run);
            for (int i = 0; i < 15 && FoundParts(driver) == found && ViewScene(driver).state == view.state;
                 ++i)
                run.Frames(1);
            for (int i = 0; i < 200 && ViewScene(driver).state == view.state &&
                            FindableParts(driver).empty() && driver.State() == GAME_STATE_PLAYING;
                 ++i)
                run.Frames(1);
            misses = FoundParts(driver) == found && ViewScene(driver).state == view.state ? misses + 1 : 0;
        }
    }
    return false;
}

bool PlayMatch3(CPlaythroughRun& run, int32_t index)
{
    CGameDriver& driver = run.Driver();
    if (!run.ToPlay(300) || !run.Faded() || !Match3Idle(run, index, 300))
        return false;
    for (int swap = 0; swap < 200 && driver.Level() == index; ++swap)
    {
        bool reached = false;
        Match3Move move{};
        bool found = false;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CMatch3* level = LevelOf<CMatch3>(world, index);
                reached = level->m_score.IsGoalReached();
                found = !reached && FindSwap(level, &move);
            });
        if (reached)
            return true;
        if (!found)
            return false;
        driver.Click(move.from[0], move.from[1]);
        run.Frames(1);
        driver.Click(move.to[0], move.to[1]);
        run.Frames(1);
        if (!Match3Idle(run, index, 300))
            return false;
    }
    return driver.Level() != index;
}

bool PlaySliding(CPlaythroughRun& run, int32_t index)
{
    if (!run.ToPlay(300) || !run.Faded())
        return false;
    std::vector<SlidingMove> moves;
    run.Driver().Do([&](CHiddenObjectsWorld* world) { moves = SolveSlidingLevel(world, index); });
    if (moves.empty())
        return false;
    for (const SlidingMove& move : moves)
        if (!DragPiece(run, index, move.piece, static_cast<float>(move.columns),
                       static_cast<float>(move.rows)))
            return false;
    bool solved = false;
    for (int i = 0; i < 60 && !solved; ++i)
    {
        run.Driver().Do(
            [&](CHiddenObjectsWorld* world)
            {
                CSliding* level = LevelOf<CSliding>(world, index);
                solved = level == nullptr || world->m_nCurrentLevel != index || level->m_bSolved != 0;
            });
        run.Frames(1);
    }
    return solved;
}

bool PlayShoot(CPlaythroughRun& run, int32_t index)
{
    CGameDriver& driver = run.Driver();
    if (!run.ToPlay(300) || !run.Faded())
        return false;
    for (int frame = 0; frame < 2500 && driver.Level() == index && driver.State() != GAME_STATE_MINIGAME_DONE;
         ++frame)
    {
        Point target;
        bool shown = false;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CShoot* shoot = LevelOf<CShoot>(world, index);
                shown = shoot != nullptr && world->m_nGameState == GAME_STATE_PLAYING &&
                        world->m_nCurrentLevel == index && ShownTarget(world, shoot, &target);
            });
        // A new param shows its tutorial again.
        if (shown)
            driver.Click(target.x, target.y);
        else
            driver.ReadOn();
        if (!run.Frames(1))
            return false;
    }
    return driver.Level() != index || driver.State() == GAME_STATE_MINIGAME_DONE;
}

bool PlayJigsaw(CPlaythroughRun& run, int32_t index)
{
    CGameDriver& driver = run.Driver();
    if (!run.ToPlay(300) || !run.Faded())
        return false;
    std::vector<JigsawClick> clicks;
    driver.Do([&](CHiddenObjectsWorld* world)
              { clicks = SolveSwapsAndTurns(LevelOf<CJigsaw>(world, index)->m_Board); });
    if (clicks.empty() || !PlayJigsawClicks(driver, index, clicks))
        return false;
    bool solved = false;
    driver.Do([&](CHiddenObjectsWorld* world) { solved = LevelOf<CJigsaw>(world, index)->IsSolved(); });
    return solved;
}

void ToLevelInPlay(CPlaythroughRun& run, int32_t level)
{
    CGameDriver& driver = run.Driver();
    ASSERT_TRUE(run.ToPlay(400)) << "state " << driver.State();
    if (driver.Level() != level)
    {
        driver.Do([level](CHiddenObjectsWorld* world) { EXPECT_EQ(world->SelectLevel(level), RESULT_OK); });
        ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_LEVEL_LOADING, 300)) << "state " << driver.State();
        ASSERT_TRUE(run.ToPlay(300)) << "state " << driver.State();
    }
    ASSERT_EQ(driver.Level(), level);
}

bool LeaveLevel(CPlaythroughRun& run, int32_t level, int limit)
{
    CGameDriver& driver = run.Driver();
    for (int i = 0; i < limit; ++i)
    {
        const GameState state = driver.State();
        if (driver.Level() != level || InEnding(state))
            return true;
        // The level's last words are read as it is left.
        if (state == GAME_STATE_LEVEL_MESSAGE && i % 10 == 5)
            driver.ReadOn();
        // A done mini-game is left by its arrow.
        Point arrow;
        if (state == GAME_STATE_PLAYING && i % 20 == 15 && LevelDone(driver) && ForwardArrow(driver, &arrow))
            driver.Click(arrow.x, arrow.y);
        if (state == GAME_STATE_MINIGAME_DONE && i % 20 == 10)
        {
            // The done screen as a player would close it: its next button, else the Return key.
            if (!run.ClickOn(DIALOG_CODE_NEXT_EX) && !run.ClickOn(DIALOG_CODE_NEXT))
                driver.Key(VK_RETURN);
        }
        if (!run.Frames(1))
            return false;
    }
    return false;
}
