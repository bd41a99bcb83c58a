// Scripted runs of the shoot level and the jigsaw in the sample game: each level is started through the
// world's flow, played by clicks on what it shows, saved in the middle as the profile keeps it, put back and
// played to its end, the shoot level handing over to the jigsaw and the jigsaw ending the
// adventure.
#include "core/stream_memory.h"
#include "game/hidden_objects_world.h"
#include "game/minigames/jigsaw_level.h"
#include "game/minigames/shoot_level.h"
#include "game/profile_format.h"
#include "tests/game/level_world.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <queue>
#include <string>
#include <vector>

namespace
{
constexpr int32_t kShootLevel = 5;
constexpr int32_t kJigsawLevel = 6;

CShoot* Shoot(CHiddenObjectsWorld* world)
{
    return dynamic_cast<CShoot*>(world->m_ppLevels[kShootLevel]);
}

CJigsaw* Jigsaw(CHiddenObjectsWorld* world)
{
    return dynamic_cast<CJigsaw*>(world->m_ppLevels[kJigsawLevel]);
}

// Where a scene point lies on the screen.
void ToScreen(const CHiddenObjectsWorld* world, const float* point, float* out)
{
    const float* m = world->GameData()->m_mCamera;
    out[0] = point[0] * m[0] + point[1] * m[4] + m[12];
    out[1] = point[0] * m[1] + point[1] * m[5] + m[13];
}

// A target fully shown, as the player sees it: its screen point, or false.
bool ShownTarget(CHiddenObjectsWorld* world, float* point)
{
    CShoot* shoot = Shoot(world);
    const ShootRules& rules = shoot->CurrentShootParam()->m_Tail.m_Rules;
    for (uint32_t s = 0; s < shoot->m_Gallery.m_aSlots.size(); ++s)
    {
        const ShootSlot& slot = shoot->m_Gallery.m_aSlots[s];
        if (slot.m_nTarget == SHOOT_SLOT_EMPTY || slot.m_nPhase != SHOOT_SLOT_SHOWN)
            continue;
        // A grid slot shows its target at the slot's centre on the screen.
        float centre[3];
        shoot->m_Gallery.SlotCentre(rules, s, centre);
        if (rules.m_bGrid)
            std::copy(centre, centre + 2, point);
        else
            ToScreen(world, centre, point);
        return true;
    }
    return false;
}

// The cells to click, in order, that slide the pieces home: a breadth-first search over the boards.
std::vector<uint32_t> SolveSlides(const CJigsawBoard& board)
{
    const uint32_t columns = board.m_nColumns;
    const uint32_t rows = board.m_nRows;
    std::string start;
    for (const JigsawCell& cell : board.m_aCells)
        start += static_cast<char>(cell.m_nPiece);
    std::string goal = start;
    for (uint32_t k = 0; k < goal.size(); ++k)
        goal[k] = static_cast<char>(k);
    std::map<std::string, std::pair<std::string, uint32_t>> from = {{start, {"", 0}}};
    std::queue<std::string> open;
    open.push(start);
    while (!open.empty() && from.count(goal) == 0)
    {
        const std::string state = open.front();
        open.pop();
        const uint32_t hole = static_cast<uint32_t>(state.find(static_cast<char>(board.m_nHole)));
        const int32_t steps[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& step : steps)
        {
            const int32_t c = static_cast<int32_t>(hole % columns) + step[0];
            const int32_t r = static_cast<int32_t>(hole / columns) + step[1];
            if (c < 0 || r < 0 || c >= static_cast<int32_t>(columns) || r >= static_cast<int32_t>(rows))
                continue;
            const uint32_t clicked = static_cast<uint32_t>(r) * columns + static_cast<uint32_t>(c);
            std::string next = state;
            std::swap(next[hole], next[clicked]);
            if (from.emplace(next, std::make_pair(state, clicked)).second)
                open.push(next);
        }
    }
    std::vector<uint32_t> clicks;
    for (std::string state = goal; state != start; state = from[state].first)
        clicks.insert(clicks.begin(), from[state].second);
    return clicks;
}

class ShootJigsawScriptedRun : public testing::Test
{
protected:
    void StartLevel(int32_t level)
    {
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        m_driver.Do(
            [level](CHiddenObjectsWorld* world)
            {
                world->OnMenuAction(MENU_ACTION_NEW_GAME);
                EXPECT_EQ(world->SelectLevel(level), RESULT_OK);
            });
        ASSERT_TRUE(m_driver.RunToPlaying(200));
        ASSERT_EQ(m_driver.Level(), level);
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }

    // The level's blocks of the profile (its state, then its snapshot as the current level), written and
    // read again by the level while it plays. The whole profile file also needs the widgets that keep
    // their state in it.
    void SaveLevel(int32_t level)
    {
        m_driver.Do(
            [this, level](CHiddenObjectsWorld* world)
            {
                StringStream stream;
                EXPECT_EQ(world->m_ppLevels[level]->SaveState(&stream), RESULT_OK);
                EXPECT_EQ(world->m_ppLevels[level]->SaveSnapshot(&stream), RESULT_OK);
                m_szSaved = stream.m_szBytes;
            });
    }

    void LoadLevel(int32_t level)
    {
        m_driver.Do(
            [this, level](CHiddenObjectsWorld* world)
            {
                CStreamMemory stream(STREAM_READ, m_szSaved.data(), static_cast<uint32_t>(m_szSaved.size()));
                ASSERT_EQ(stream.Open(), RESULT_OK);
                EXPECT_EQ(world->m_ppLevels[level]->LoadState(&stream, PROFILE_VERSION), RESULT_OK);
                EXPECT_EQ(world->m_ppLevels[level]->LoadSnapshot(&stream, PROFILE_VERSION), RESULT_OK);
            });
    }

    // Plays the jigsaw by clicks until it is solved: one click per planned slide, after the move's animation.
    void PlayJigsaw(size_t moves, std::vector<uint16_t>* board)
    {
        std::vector<uint32_t> clicks;
        m_driver.Do([&clicks](CHiddenObjectsWorld* world) { clicks = SolveSlides(Jigsaw(world)->m_Board); });
        ASSERT_FALSE(clicks.empty());
        for (size_t i = 0; i < clicks.size() && i < moves; ++i)
        {
            float centre[3] = {};
            m_driver.Do([&](CHiddenObjectsWorld* world)
                        { Jigsaw(world)->CellCentre(clicks[i] % 3, clicks[i] / 3, centre); });
            m_driver.Click(centre[0], centre[1]);
            ASSERT_TRUE(m_driver.RunFrames(9));
        }
        m_driver.Do(
            [board](CHiddenObjectsWorld* world)
            {
                board->clear();
                for (const JigsawCell& cell : Jigsaw(world)->m_Board.m_aCells)
                    board->push_back(cell.m_nPiece);
            });
    }

    CGameDriver m_driver;
    std::string m_szSaved;
};

TEST_F(ShootJigsawScriptedRun, ShootToTheGoalThenTheJigsawToTheEnd)
{
    StartLevel(kShootLevel);
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(Shoot(world)->m_Gallery.m_nScore, 0);
            EXPECT_EQ(Shoot(world)->m_nState, LEVEL_STATE_NOT_STARTED);
        });

    // Shoot every target that shows until the goal; the score is saved at 5 and put back at 10.
    int32_t score = 0;
    int32_t savedScore = -1;
    bool restored = false;
    bool gridFrame = false;
    for (int frame = 0; frame < 2500 && m_driver.Level() == kShootLevel; ++frame)
    {
        float target[2] = {};
        bool shown = false;
        uint32_t param = 0;
        m_driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                param = Shoot(world)->m_nCurrentParam;
                score = Shoot(world)->m_Gallery.m_nScore;
                shown = world->m_nGameState == GAME_STATE_PLAYING && ShownTarget(world, target);
            });
        if (savedScore < 0 && score >= 5)
        {
            SaveLevel(kShootLevel);
            savedScore = score;
            ASSERT_TRUE(m_driver.SaveFrame(testing::TempDir() + "shoot_saved.png"));
        }
        else if (!restored && score >= savedScore + 5 && savedScore >= 0)
        {
            LoadLevel(kShootLevel);
            restored = true;
            m_driver.Do([&](CHiddenObjectsWorld* world)
                        { EXPECT_EQ(Shoot(world)->m_Gallery.m_nScore, savedScore); });
        }
        else if (shown)
        {
            if (param == 1 && !gridFrame)
            {
                gridFrame = m_driver.SaveFrame(testing::TempDir() + "shoot_grid.png");
                // The developer's view of the targets for one frame.
                m_driver.Do(
                    [](CHiddenObjectsWorld* world)
                    {
                        world->GameData()->m_bDeveloper = 1;
                        world->GameData()->m_abDeveloperKeys[1] = 1;
                    });
                ASSERT_TRUE(m_driver.RunFrames(1));
                EXPECT_TRUE(m_driver.SaveFrame(testing::TempDir() + "shoot_developer.png"));
                m_driver.Do(
                    [](CHiddenObjectsWorld* world)
                    {
                        world->GameData()->m_bDeveloper = 0;
                        world->GameData()->m_abDeveloperKeys[1] = 0;
                    });
            }
            m_driver.Click(target[0], target[1]);
        }
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    EXPECT_GE(savedScore, 5);
    EXPECT_TRUE(restored);
    EXPECT_TRUE(gridFrame);
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            // The first param's goal led to the second, whose targets stand in the grid's slots.
            EXPECT_EQ(Shoot(world)->m_nCurrentParam, 1u);
            EXPECT_EQ(Shoot(world)->m_Gallery.m_nScore, 10);
        });

    // The goal hands over to the jigsaw.
    ASSERT_TRUE(m_driver.RunToPlaying(200));
    ASSERT_EQ(m_driver.Level(), kJigsawLevel);
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_FALSE(Jigsaw(world)->IsSolved()); });

    // Two slides, the save, one more slide, and the board is put back from the profile.
    std::vector<uint16_t> saved;
    PlayJigsaw(2, &saved);
    SaveLevel(kJigsawLevel);
    std::vector<uint16_t> moved;
    PlayJigsaw(1, &moved);
    EXPECT_NE(moved, saved);
    LoadLevel(kJigsawLevel);
    std::vector<uint16_t> back;
    m_driver.Do(
        [&back](CHiddenObjectsWorld* world)
        {
            for (const JigsawCell& cell : Jigsaw(world)->m_Board.m_aCells)
                back.push_back(cell.m_nPiece);
        });
    EXPECT_EQ(back, saved);
    ASSERT_TRUE(m_driver.SaveFrame(testing::TempDir() + "jigsaw_restored.png"));

    std::vector<uint16_t> solved;
    PlayJigsaw(100, &solved);
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_MINIGAME_DONE, 20));
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_TRUE(Jigsaw(world)->IsSolved()); });
    ASSERT_TRUE(m_driver.SaveFrame(testing::TempDir() + "jigsaw_done.png"));
    // The done screen closes back to the level, which ends the adventure: the ending follows.
    m_driver.Do([](CHiddenObjectsWorld* world) { world->ResumeGame(); });
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_ENDING_LOADING, 100));
    EXPECT_EQ(m_driver.Quit(), 0);
}
} // namespace
