// The hidden-object scenes of the sample game played by a person through the whole program: a new game
// from the main menu, every object found by a click at its place, the hint button, the border frame
// seen past the picture's edge, the quiz answered wrong and then right through the menus' next button,
// the arrow to the next scene, then a quit and a new start that continues at the same step from the
// profile file. The winter garden's two quizzes lead on to the match-three level.
#include "core/math3d.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/menus/menus.h"
#include "game/widgets/hint.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_plays.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace
{
constexpr int32_t MATCH_THREE_LEVEL = 3;
// A border colour found nowhere in the sample's pictures.
constexpr uint8_t BORDER_RGB[3] = {255, 0, 255};

bool LevelRequested(CGameDriver& driver)
{
    bool requested = false;
    driver.Do([&requested](CHiddenObjectsWorld* world) { requested = world->m_nNextLevel != -1; });
    return requested;
}

using Target = ScreenPoint;

// The place of the first part of that kind.
Target PartPlace(CGameDriver& driver, uint32_t kind)
{
    Target target{0, 0};
    driver.Do(
        [&target, kind](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            uint32_t index = 0;
            while (index + 1 < scene->m_nPartCount && scene->m_pParts[index].m_nObjectKind != kind)
                ++index;
            target = SceneToScreen(world, scene->m_pParts[index].m_vCenter);
        });
    return target;
}

bool IsBorderPixel(const CGameDriver::Frame& frame, int x, int y)
{
    const auto pixel = frame.At(x, y);
    if (!pixel)
        return false;
    for (size_t c = 0; c < 3; ++c)
        if (std::abs((*pixel)[c] - BORDER_RGB[c]) > 8)
            return false;
    return true;
}

// The border pixels of a frame inside the rectangle.
int BorderPixels(const CGameDriver::Frame& frame, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1 && y < frame.height; ++y)
        for (int x = x0; x < x1 && x < frame.width; ++x)
            count += IsBorderPixel(frame, x, y) ? 1 : 0;
    return count;
}

// The game settings with the border in its test colour.
std::string BorderSettings()
{
    return GameSettingsWith({{"BORDER_COLOR_R", std::to_string(BORDER_RGB[0])},
                             {"BORDER_COLOR_G", std::to_string(BORDER_RGB[1])},
                             {"BORDER_COLOR_B", std::to_string(BORDER_RGB[2])}});
}

// The frame shows no border over the picture at the fit zoom; zoomed in and pulled past its left edge,
// the picture shows the border beside it; the zoom button then brings the fit view back.
void CheckBorders(CGameDriver& driver, const std::string& out)
{
    const CGameDriver::Frame fit = driver.ReadFrame();
    ASSERT_EQ(fit.width, 1024);
    EXPECT_EQ(BorderPixels(fit, 0, 0, fit.width, fit.height), 0);

    const float zoomButton[2] = {30.0f, 554.0f};
    driver.Click(zoomButton[0], zoomButton[1]);
    ASSERT_TRUE(driver.RunFrames(2));
    driver.Press(100.0f, 300.0f);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Release(1000.0f, 300.0f);
    ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_TRUE(driver.SaveFrame(out + "scene_borders.png"));
    const CGameDriver::Frame pulled = driver.ReadFrame();
    ASSERT_EQ(pulled.height, fit.height);
    // A band beside the menu bar, over the picture's rows.
    EXPECT_GT(BorderPixels(pulled, 70, 100, 110, 600), 40 * 400);

    driver.Click(zoomButton[0], zoomButton[1]);
    ASSERT_TRUE(driver.RunFrames(20));
    float zoom = 0.0f;
    driver.Do([&zoom](CHiddenObjectsWorld* world) { zoom = world->m_fZoom; });
    float fitZoom = 0.0f;
    driver.Do([&fitZoom](CHiddenObjectsWorld* world)
              { fitZoom = world->GetFitScale(1024.0f, 768.0f, 0, 0); });
    EXPECT_FLOAT_EQ(zoom, fitZoom);
    EXPECT_EQ(BorderPixels(driver.ReadFrame(), 0, 0, fit.width, fit.height), 0);
}

bool HintFull(CGameDriver& driver)
{
    bool full = false;
    driver.Do([&full](CHiddenObjectsWorld* world)
              { full = world->Hint()->m_nTimerFrame == HINT_TIMER_FULL; });
    return full;
}

// Waits for the hint dial to fill and clicks it: the marker comes over an object still to be found in
// the step, and a hint is spent.
void UseHint(CGameDriver& driver)
{
    for (int i = 0; i < 330 && !HintFull(driver); ++i)
        ASSERT_TRUE(driver.RunFrames(1));
    ASSERT_TRUE(HintFull(driver));
    uint16_t before = 0;
    driver.Do([&before](CHiddenObjectsWorld* world) { before = world->Hint()->m_nCount; });
    ClickHintDial(driver);
    ASSERT_TRUE(driver.RunFrames(2));
    driver.Do(
        [before](CHiddenObjectsWorld* world)
        {
            const CHint* hint = world->Hint();
            EXPECT_EQ(hint->m_nCount, before - 1);
            EXPECT_NE(hint->m_nMarkerState, HINT_MARKER_OFF);
            const CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            bool atTarget = false;
            for (uint32_t i = 0; i < scene->m_nPartCount; ++i)
            {
                const CManagedPart& part = scene->m_pParts[i];
                atTarget |= part.m_nObjectKind == scene->m_nState && (part.m_nFlags & PART_FOUND) == 0 &&
                            part.m_vCenter[0] == hint->m_vMarkerPosition[0] &&
                            part.m_vCenter[1] == hint->m_vMarkerPosition[1];
            }
            EXPECT_TRUE(atTarget);
        });
}

} // namespace

TEST(SceneScriptedRun, TheWorkshopIsPlayedToItsEndAndResumed)
{
    const std::string out = TestOutputFolder();
    const TempDir kept;
    const std::string savedGames = kept.File("save");
    uint32_t studyStep = 14;
    uint32_t foundBefore = 0;
    {
        CGameDriver driver;
        driver.m_szGameSettings = BorderSettings();
        ASSERT_TRUE(driver.Start());
        PlayFromMainMenu(driver, MENU_ACTION_NEW_GAME);
        ASSERT_EQ(ViewScene(driver).level, 0);
        ASSERT_EQ(ViewScene(driver).state, 0u);
        CheckBorders(driver, out);
        ASSERT_EQ(ViewScene(driver).state, 0u);

        // The hint is taken in the last search step, once its dial has filled.
        bool hinted = false;
        const int steps = PlaySearchSteps(driver, out,
                                          [&](int step)
                                          {
                                              if (step == 3 && !hinted)
                                              {
                                                  UseHint(driver);
                                                  hinted = true;
                                              }
                                          });
        EXPECT_TRUE(hinted);
        EXPECT_EQ(steps, 4);
        ASSERT_EQ(ViewScene(driver).state, 7u);
        ASSERT_TRUE(driver.RunFrames(12));
        EXPECT_TRUE(driver.SaveFrame(out + "scene_quiz.png"));

        // A wrong answer asks the quiz again (param 2), the right one ends the scene (param 1).
        AnswerQuizz(driver, false);
        ASSERT_TRUE(driver.RunToPlaying(300));
        EXPECT_EQ(ViewScene(driver).param, 2);
        ASSERT_EQ(ViewScene(driver).state, 7u);
        ASSERT_TRUE(driver.RunFrames(12));
        AnswerQuizz(driver, true);
        ASSERT_TRUE(driver.RunToPlaying(300));
        EXPECT_EQ(ViewScene(driver).param, 1);
        ASSERT_EQ(ViewScene(driver).state, 6u);
        ASSERT_TRUE(driver.RunUntilFaded(100));
        ASSERT_TRUE(driver.RunFrames(30));
        EXPECT_TRUE(driver.SaveFrame(out + "scene_done.png"));

        // The arrow leads to the study.
        const Target arrow = PartPlace(driver, OBJECT_KIND_ARROW);
        driver.Click(arrow.x, arrow.y);
        ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_LEVEL_LOADING, 100));
        ASSERT_TRUE(driver.RunToPlaying(300));
        ASSERT_EQ(ViewScene(driver).level, 1);
        studyStep = ViewScene(driver).state;
        EXPECT_EQ(studyStep, 0u);
        EXPECT_TRUE(driver.SaveFrame(out + "scene_study.png"));

        // One find in the study, then the program is left.
        const std::vector<Target> study = FindableParts(driver);
        ASSERT_FALSE(study.empty());
        driver.Click(study.front().x, study.front().y);
        ASSERT_TRUE(driver.RunFrames(10));
        foundBefore = FoundParts(driver);
        EXPECT_GT(foundBefore, 0u);
        EXPECT_EQ(driver.Quit(), 0);
        driver.KeepSaves(savedGames);
    }

    // A new start continues from the profile file in the study at the same step with the same objects
    // found.
    CGameDriver again;
    again.m_szGameSettings = BorderSettings();
    again.UseSaves(savedGames);
    ASSERT_TRUE(again.Start());
    PlayFromMainMenu(again, MENU_ACTION_CONTINUE_GAME);
    EXPECT_EQ(ViewScene(again).level, 1);
    EXPECT_EQ(ViewScene(again).state, studyStep);
    EXPECT_EQ(FoundParts(again), foundBefore);
    // An entry that was leaving the list when the game was left goes on leaving it.
    ASSERT_TRUE(again.RunFrames(60));
    again.Do(
        [](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            for (uint32_t i = 0; i < scene->m_nPartCount; ++i)
                EXPECT_FALSE((scene->m_pParts[i].m_nFlags & PART_FOUND) != 0 && scene->IsEntryShown(i)) << i;
        });
    EXPECT_TRUE(again.SaveFrame(out + "scene_resumed.png"));
    EXPECT_EQ(again.Quit(), 0);
}

TEST(SceneScriptedRun, TheGardensQuizzesLeadOnToTheMatchThreeLevel)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    PlayFromMainMenu(driver, MENU_ACTION_NEW_GAME);
    // The winter garden as the library's arrow reaches it.
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->SelectLevel(2), RESULT_OK); });
    ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_LEVEL_LOADING, 100));
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_EQ(ViewScene(driver).level, 2);
    PlaySearchSteps(driver, "", nullptr);
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_EQ(ViewScene(driver).state, 7u);
    ASSERT_TRUE(driver.RunFrames(12));
    // The compass question's right answer leads to the fountain's question.
    AnswerQuizz(driver, true);
    ASSERT_TRUE(driver.RunToPlaying(300));
    ASSERT_EQ(ViewScene(driver).state, 7u);
    EXPECT_EQ(ViewScene(driver).param, 3);
    ASSERT_TRUE(driver.RunFrames(12));
    AnswerQuizz(driver, true);
    // The answer's message comes first; the match-three level loads once it is closed.
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_LEVEL_MESSAGE, 30));
    EXPECT_TRUE(LevelRequested(driver));
    ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_LEVEL_LOADING, 100));
    ASSERT_TRUE(driver.RunToPlaying(300));
    EXPECT_EQ(driver.Level(), MATCH_THREE_LEVEL);
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(SceneScriptedRun, AQuitFromAPlayedSceneLeavesNothingBehindTheEngine)
{
    const LogCapture log;
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    PlayFromMainMenu(driver, MENU_ACTION_NEW_GAME);
    const std::vector<Target> parts = FindableParts(driver);
    ASSERT_FALSE(parts.empty());
    driver.Click(parts.front().x, parts.front().y);
    ASSERT_TRUE(driver.RunFrames(10));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder() + "scene_before_quit.png"));
    EXPECT_EQ(driver.Quit(), 0);
    bool started = false;
    for (const LogCapture::Line& line : LogCapture::Lines())
    {
        started = started || line.m_szLine.find(u"# STARTED") != std::u16string::npos;
        EXPECT_EQ(line.m_szLine.find(u"detected memory leaks"), std::u16string::npos)
            << std::string(line.m_szLine.begin(), line.m_szLine.end());
    }
    EXPECT_TRUE(started);
}
