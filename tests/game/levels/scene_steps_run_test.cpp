// Scene steps as a player meets them: the workshop's wisp sparkles only in the step that lets it be caught,
// the developer's overlay draws the clock tower's ladder where the ladder stays as the view zooms, the
// clock tower's last question shows its one answer in the middle, which says the tower's last words and
// leads to the ending once they are read, also in a game left while they show and continued, the cellar's
// broom, not asked for yet, is found with the spider on it while the band asks for the spider, and the
// cellar's last find in the dark says its word and leads up to the clock tower. Checked by the game's state;
// pictures of each are saved.
#include "game/levels/game_timer.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/quiz_layout.h"
#include "game/widgets/popup_text.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_plays.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_output.h"
#include "tools/sample_content/sample_level_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int32_t WORKSHOP = 0, CELLAR = 7, CLOCK_TOWER = 8;
// The cellar's spider, its broom and its rope.
constexpr uint32_t SPIDER_PART = 7, BROOM_PART = 13, ROPE_PART = 15;
constexpr int32_t CELLAR_LAST_FIND_TEXT = 193;
constexpr uint32_t WISP_PART = 12, ALARM_PART = 2, LADDER_PART = 19;
// A screen row through the ladder's foot, clear of the band.
constexpr float LADDER_ROW = 680.0f;

CHiddenObjectsScene* Scene(CHiddenObjectsWorld* world)
{
    return HiddenObjectsSceneOf(world->CurrentLevel());
}

// Frames until the "ingame" pop-up shows the clock tower's last words (a test failure when it does not).
void WaitForTheLastWords(CGameDriver& driver)
{
    int32_t shown = -1;
    for (int i = 0; i < 300 && shown == -1; ++i)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        driver.Do(
            [&shown](CHiddenObjectsWorld* world)
            {
                const auto* popup = dynamic_cast<const CPopupText*>(world->m_pPopupIngame);
                if (world->m_nGameState == GAME_STATE_LEVEL_MESSAGE && popup != nullptr)
                    shown = popup->GetMessageId();
            });
    }
    ASSERT_EQ(shown, SampleLevelLastWords(CLOCK_TOWER));
    ASSERT_TRUE(driver.RunFrames(90));
}

// The words read on until the ending's menu shows (a test failure when the ending does not come).
void ReadOnToTheEnding(CGameDriver& driver)
{
    const auto ending = [&driver]
    { return driver.State() >= GAME_STATE_ENDING_LOADING && driver.State() <= GAME_STATE_ENDING_MENU; };
    for (int i = 0; i < 300 && !ending(); ++i)
    {
        driver.ReadOn();
        ASSERT_TRUE(driver.RunFrames(1));
    }
    ASSERT_TRUE(ending()) << "state " << driver.State();
    for (int i = 0; i < 300 && driver.State() < GAME_STATE_ENDING_MENU; ++i)
    {
        driver.ReadOn();
        ASSERT_TRUE(driver.RunFrames(1));
    }
    EXPECT_EQ(driver.State(), GAME_STATE_ENDING_MENU);
}

class SceneStepsRun : public ::testing::Test
{
protected:
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    void Play(int32_t level)
    {
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_driver.PlayLevel(level));
        ASSERT_TRUE(m_driver.RunFrames(30));
        ASSERT_EQ(m_driver.Level(), level);
    }
    void Save(const std::string& name)
    {
        EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder("scene_steps") + name + ".png")) << name;
    }
    // Finds what the step lists, one object at a time, until the scene leaves the state.
    void FindUntilLeft(uint32_t state)
    {
        for (int guard = 0; guard < 400 && ViewScene(m_driver).state == state; ++guard)
        {
            const std::vector<ScreenPoint> targets = FindableParts(m_driver);
            if (!targets.empty())
                m_driver.Click(targets.front().x, targets.front().y);
            ASSERT_TRUE(m_driver.RunFrames(targets.empty() ? 1 : 20));
        }
        ASSERT_NE(ViewScene(m_driver).state, state);
    }
    // Where the part's hit area begins along the screen row (by default the one through its centre as the
    // camera sees it); x below 0 when the row misses it.
    ScreenPoint LeftEdge(uint32_t part, float row = -1.0f)
    {
        ScreenPoint edge{-1.0f, row};
        m_driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CHiddenObjectsScene* scene = Scene(world);
                if (row < 0.0f)
                    edge.y = SceneToScreen(world, scene->m_pParts[part].m_vCenter).y;
                for (float x = 0.0f; x < 1024.0f && edge.x < 0.0f; x += 1.0f)
                    if (!Failed(scene->HitTestPart(part, x, edge.y, nullptr, nullptr)))
                        edge.x = x;
            });
        return edge;
    }
    void SetOverlay(uint8_t on)
    {
        m_driver.Do(
            [on](CHiddenObjectsWorld* world)
            {
                world->GameData()->m_bDeveloper = on;
                world->GameData()->m_abDeveloperKeys[1] = on;
            });
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    // Whether the developer's overlay draws a line within two pixels of the screen point, against the
    // frame without it; the overlay is left on.
    bool OutlineAt(float x, float y)
    {
        SetOverlay(0);
        const CGameDriver::Frame plain = m_driver.ReadFrame();
        SetOverlay(1);
        const CGameDriver::Frame overlay = m_driver.ReadFrame();
        const float scale = static_cast<float>(plain.width) / 1024.0f;
        const int cx = static_cast<int>(x * scale), cy = static_cast<int>(y * scale);
        for (int dx = -2; dx <= 2; ++dx)
        {
            const auto a = plain.At(cx + dx, cy), b = overlay.At(cx + dx, cy);
            if (a && b && *a != *b)
                return true;
        }
        return false;
    }
    bool WispBlinks()
    {
        bool blinks = false;
        m_driver.Do([&blinks](CHiddenObjectsWorld* world)
                    { blinks = Scene(world)->SceneParam()->m_tail.m_apBlinks.at(WISP_PART) != nullptr; });
        return blinks;
    }

    CGameDriver m_driver;
};

TEST_F(SceneStepsRun, TheWorkshopsWispSparklesOnlyWhileItCanBeCaught)
{
    ASSERT_NO_FATAL_FAILURE(Play(WORKSHOP));
    ASSERT_EQ(ViewScene(m_driver).state, OBJECT_KIND_EXTRA);
    EXPECT_FALSE(WispBlinks());
    ASSERT_NO_FATAL_FAILURE(FindUntilLeft(OBJECT_KIND_EXTRA));
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    ASSERT_EQ(ViewScene(m_driver).state, OBJECT_KIND_HIDDEN);
    EXPECT_TRUE(WispBlinks());
    ASSERT_TRUE(m_driver.RunFrames(20));
    Save("wisp_sparkles");
}

TEST_F(SceneStepsRun, TheOverlayDrawsTheClockTowersLadderWhereItStaysAsTheViewZooms)
{
    ASSERT_NO_FATAL_FAILURE(Play(CLOCK_TOWER));
    const ScreenPoint ladder = LeftEdge(LADDER_PART, LADDER_ROW), alarm = LeftEdge(ALARM_PART);
    ASSERT_GE(ladder.x, 0.0f);
    ASSERT_GE(alarm.x, 0.0f);
    EXPECT_TRUE(OutlineAt(ladder.x, ladder.y));
    EXPECT_TRUE(OutlineAt(alarm.x, alarm.y));
    Save("overlay_at_fit");
    for (int notch = 0; notch < 2; ++notch)
    {
        m_driver.Wheel(1, 512.0f, 384.0f);
        ASSERT_TRUE(m_driver.RunFrames(20));
    }
    // The room and the alarm clock in it grew; the ladder and its outline stayed where they were.
    const ScreenPoint still = LeftEdge(LADDER_PART, LADDER_ROW), moved = LeftEdge(ALARM_PART);
    EXPECT_FLOAT_EQ(still.x, ladder.x);
    EXPECT_TRUE(OutlineAt(ladder.x, ladder.y));
    EXPECT_GT(std::hypot(moved.x - alarm.x, moved.y - alarm.y), 5.0f);
    EXPECT_TRUE(OutlineAt(moved.x, moved.y));
    Save("overlay_zoomed");
}
TEST_F(SceneStepsRun, TheClockTowersLastQuestionHasOneAnswerInTheMiddleThatLeadsToTheEnding)
{
    ASSERT_NO_FATAL_FAILURE(Play(CLOCK_TOWER));
    ASSERT_NO_FATAL_FAILURE(FindUntilLeft(OBJECT_KIND_HIDDEN));
    ASSERT_TRUE(m_driver.RunFrames(30));
    ScreenPoint answer{};
    m_driver.Do(
        [&answer](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = Scene(world);
            ASSERT_EQ(scene->m_nState, LEVEL_STATE_QUIZZ);
            const SceneParamTail& tail = scene->SceneParam()->m_tail;
            EXPECT_EQ(tail.m_nQuizzLayout, 1u);
            // Whatever place the draw gave it, the one answer stands at the third place, the others empty.
            for (uint32_t place = 0; place < QUIZZ_ANSWER_COUNT; ++place)
            {
                const uint8_t shown = scene->m_abAnswerOrder[place];
                EXPECT_EQ(shown < QUIZZ_ANSWER_COUNT && tail.m_aAnswers[shown].Exists(), place == 2) << place;
            }
            ASSERT_TRUE(QuizAnswerPlace(world, true, &answer));
        });
    Save("last_question");
    ASSERT_NO_FATAL_FAILURE(AnswerQuizz(m_driver, true));
    ASSERT_NO_FATAL_FAILURE(WaitForTheLastWords(m_driver));
    Save("last_words");
    ASSERT_NO_FATAL_FAILURE(ReadOnToTheEnding(m_driver));
    Save("ending");
}

// The game left while the clock tower's last words show, and continued: the words show again, and once
// they are read the game ends.
TEST_F(SceneStepsRun, TheLastWordsLeftUnreadStillLeadToTheEndingWhenTheGameIsContinued)
{
    const TempDir kept;
    ASSERT_TRUE(m_driver.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(m_driver, MENU_ID_NEW_GAME));
    m_driver.Do([](CHiddenObjectsWorld* world) { ASSERT_EQ(world->SelectLevel(CLOCK_TOWER), RESULT_OK); });
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(FindUntilLeft(OBJECT_KIND_HIDDEN));
    ASSERT_TRUE(m_driver.RunFrames(30));
    ASSERT_NO_FATAL_FAILURE(AnswerQuizz(m_driver, true));
    ASSERT_NO_FATAL_FAILURE(WaitForTheLastWords(m_driver));
    Save("last_words_left");
    EXPECT_EQ(m_driver.Quit(), 0);
    m_driver.KeepSaves(kept.File("save"));

    CGameDriver again;
    again.UseSaves(kept.File("save"));
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.RunToMainMenu());
    ASSERT_TRUE(again.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(again, MENU_ID_PLAY));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(again, MENU_ID_CONTINUE_GAME));
    ASSERT_NO_FATAL_FAILURE(WaitForTheLastWords(again));
    EXPECT_TRUE(again.SaveFrame(TestOutputFolder("scene_steps") + "last_words_continued.png"));
    ASSERT_NO_FATAL_FAILURE(ReadOnToTheEnding(again));
    EXPECT_TRUE(again.SaveFrame(TestOutputFolder("scene_steps") + "ending_continued.png"));
    EXPECT_EQ(again.Quit(), 0);
}
TEST_F(SceneStepsRun, TheCellarsBroomNotYetAskedForIsFoundWithTheSpiderOnItWhileTheSpiderIsAsked)
{
    ASSERT_NO_FATAL_FAILURE(Play(CELLAR));
    ASSERT_NO_FATAL_FAILURE(FindUntilLeft(OBJECT_KIND_EXTRA));
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    ASSERT_EQ(ViewScene(m_driver).state, OBJECT_KIND_HIDDEN);
    ScreenPoint broom{}, rope{};
    m_driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = Scene(world);
            ASSERT_TRUE(scene->IsEntryShown(SPIDER_PART));
            ASSERT_FALSE(scene->IsEntryShown(BROOM_PART));
            ASSERT_FALSE(scene->IsEntryShown(ROPE_PART));
            broom = SceneToScreen(world, scene->m_pParts[BROOM_PART].m_vCenter);
            rope = SceneToScreen(world, scene->m_pParts[ROPE_PART].m_vCenter);
        });
    // An object that the band does not ask for yet and that carries none it asks for takes no click.
    m_driver.Click(rope.x, rope.y);
    ASSERT_TRUE(m_driver.RunFrames(5));
    EXPECT_FALSE(PartFound(m_driver, ROPE_PART));
    m_driver.Click(broom.x, broom.y);
    ASSERT_TRUE(m_driver.RunFrames(5));
    EXPECT_TRUE(PartFound(m_driver, BROOM_PART));
    EXPECT_TRUE(PartFound(m_driver, SPIDER_PART));
    Save("broom_with_the_spider");
}
// In timed play, where the way up also sets the clock for the next scene.
TEST_F(SceneStepsRun, TheCellarsLastFindInTheDarkSaysItsWordAndLeadsUpToTheClockTower)
{
    ASSERT_TRUE(m_driver.Start());
    ASSERT_TRUE(m_driver.RunToMainMenu());
    ResultCode selected = RESULT_FAIL;
    m_driver.Do(
        [&selected](CHiddenObjectsWorld* world)
        {
            if (!Failed(world->NewGame(PLAY_MODE_TIMED)))
                selected = world->SelectLevel(CELLAR);
        });
    ASSERT_EQ(selected, RESULT_OK);
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(FindUntilLeft(OBJECT_KIND_EXTRA));
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    std::vector<int32_t> said;
    for (int guard = 0; guard < 3000 && m_driver.Level() == CELLAR; ++guard)
    {
        int32_t shown = -1;
        ScreenPoint target{-1.0f, -1.0f};
        m_driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                const auto* popup = dynamic_cast<const CPopupText*>(world->m_pPopupIngame);
                if (world->m_nGameState == GAME_STATE_LEVEL_MESSAGE && popup != nullptr)
                    shown = popup->GetMessageId();
                CHiddenObjectsScene* scene = Scene(world);
                // The objects the band asks for, the lever beside the arch left alone.
                for (uint32_t i = 0; scene != nullptr && i < scene->m_nPartCount && target.x < 0.0f; ++i)
                {
                    const CManagedPart& part = scene->m_pParts[i];
                    if (world->m_nGameState == GAME_STATE_PLAYING && part.m_nObjectKind == scene->m_nState &&
                        (part.m_nFlags & (PART_ACTIVE | PART_FOUND)) == PART_ACTIVE && scene->IsEntryShown(i))
                        target = SceneToScreen(world, part.m_vCenter);
                }
            });
        if (shown != -1 && (said.empty() || said.back() != shown))
        {
            said.push_back(shown);
            if (shown == CELLAR_LAST_FIND_TEXT)
            {
                // The words typed out in full.
                ASSERT_TRUE(m_driver.RunFrames(90));
                Save("last_find_in_the_dark");
            }
        }
        if (shown != -1)
            m_driver.ReadOn();
        else if (target.x >= 0.0f)
            m_driver.Click(target.x, target.y);
        ASSERT_TRUE(m_driver.RunFrames(shown != -1 || target.x >= 0.0f ? 10 : 1));
    }
    EXPECT_NE(std::find(said.begin(), said.end(), CELLAR_LAST_FIND_TEXT), said.end());
    ASSERT_EQ(m_driver.Level(), CLOCK_TOWER);
    EXPECT_TRUE(m_driver.RunToPlaying(400));
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_GT(world->GameTimer()->ShownSeconds(), 0u); });
}
} // namespace
