// The hunt of the workshop, the library and the cellar as a player meets it: no object on the list is
// marked by a sparkle, the candle's flame goes with the candle, the lever that the full panel frees is
// pulled and leads to the riddle, and the done workshop names its way on; in the library the objects that
// the random list left out stay in the room once the search is over.
#include "game/levels/hidden_objects_scene.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_plays.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/playthrough_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr uint32_t WORKSHOP_CANDLE = 7, WORKSHOP_FLAME = 11, WORKSHOP_WISP = 12, WORKSHOP_LEVER = 14;
constexpr uint32_t BONUS_STEP = 3;
constexpr int32_t WORKSHOP_DONE_OBJECTIVE = 184;
constexpr int32_t LIBRARY = 1, CELLAR = 7;

struct HuntView
{
    uint32_t state = LEVEL_STATE_NOT_STARTED;
    uint32_t param = 0;
    std::vector<uint32_t> flags;
    std::vector<uint32_t> kinds;
    // Parts of the step's kind, ghosts aside, that sparkle.
    std::vector<uint32_t> sparkling;
    int32_t objective = -1;
    ScreenPoint lever;
};

HuntView View(CGameDriver& driver)
{
    HuntView view;
    ReadScene(driver,
              [&view](CHiddenObjectsWorld* world, CHiddenObjectsScene* scene)
              {
                  view.state = scene->m_nState;
                  view.param = scene->GetCurrentParam();
                  view.objective = world->m_nObjectiveMessage;
                  const std::vector<CParticuleEffect*>& blinks = scene->SceneParam()->m_tail.m_apBlinks;
                  for (uint32_t i = 0; i < scene->m_nPartCount; ++i)
                  {
                      const CManagedPart& part = scene->m_pParts[i];
                      view.flags.push_back(part.m_nFlags);
                      view.kinds.push_back(part.m_nObjectKind);
                      if (part.m_nObjectKind == scene->m_nState && i < blinks.size() && blinks[i] != nullptr)
                          view.sparkling.push_back(i);
                  }
                  if (scene->m_nPartCount > WORKSHOP_LEVER)
                      view.lever = SceneToScreen(world, scene->m_pParts[WORKSHOP_LEVER].m_vCenter);
              });
    return view;
}

bool Has(uint32_t flags, uint32_t flag)
{
    return (flags & flag) != 0;
}

void ClickFirstFindable(CGameDriver& driver)
{
    const std::vector<ScreenPoint> parts = FindableParts(driver);
    if (!parts.empty())
        driver.Click(parts.front().x, parts.front().y);
}
} // namespace

TEST(SceneHuntRun, TheWorkshopIsSearchedUnmarkedItsLeverPulledAndItsDoneObjectiveNamesTheWayOn)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, TestOutputFolder("scene_hunt"), "");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, false));

    HuntView view = View(driver);
    bool candlePicture = false, leverPulled = false;
    for (int i = 0; i < 60 && view.state != LEVEL_STATE_QUIZZ; ++i)
    {
        EXPECT_TRUE(view.sparkling.empty())
            << "step " << view.state << ": " << view.sparkling.size() << " parts";
        // The flame burns while the candle waits, and goes with it.
        EXPECT_EQ(Has(view.flags[WORKSHOP_FLAME], PART_SHOWN), Has(view.flags[WORKSHOP_CANDLE], PART_SHOWN));
        if (!candlePicture && Has(view.flags[WORKSHOP_CANDLE], PART_FOUND))
        {
            EXPECT_FALSE(Has(view.flags[WORKSHOP_FLAME], PART_SHOWN));
            run.Picture("candle_found");
            candlePicture = true;
        }
        if (!leverPulled && view.state == BONUS_STEP && Has(view.flags[WORKSHOP_LEVER], PART_ACTIVE))
        {
            // The panel's word that the lever can be pulled, read; then the lever, with the spoon left.
            ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_PLAYING, 300));
            ASSERT_TRUE(run.Frames(30));
            view = View(driver);
            EXPECT_TRUE(Has(view.flags[WORKSHOP_LEVER], PART_UNLISTED));
            run.Picture("lever_ready");
            driver.Click(view.lever.x, view.lever.y);
            ASSERT_TRUE(driver.RunFrames(1));
            view = View(driver);
            EXPECT_TRUE(Has(view.flags[WORKSHOP_LEVER], PART_FOUND));
            leverPulled = true;
        }
        else
            ClickFirstFindable(driver);
        ASSERT_TRUE(run.ToPlay(300));
        ASSERT_TRUE(run.Frames(30));
        view = View(driver);
    }
    EXPECT_TRUE(candlePicture);
    EXPECT_TRUE(leverPulled);
    ASSERT_EQ(view.state, static_cast<uint32_t>(LEVEL_STATE_QUIZZ));

    ASSERT_TRUE(run.ToPlay(300));
    ASSERT_TRUE(run.Frames(12));
    ASSERT_NO_FATAL_FAILURE(AnswerQuizz(driver, true));
    for (int i = 0; i < 20 && (view.state != LEVEL_STATE_DONE || view.param != 1); ++i)
    {
        ASSERT_TRUE(run.ToPlay(300));
        ASSERT_TRUE(run.Frames(30));
        view = View(driver);
    }
    ASSERT_EQ(view.state, static_cast<uint32_t>(LEVEL_STATE_DONE));
    EXPECT_EQ(view.objective, WORKSHOP_DONE_OBJECTIVE);
    // Only the wisp, left to catch once the scene is done, sparkles.
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const std::vector<CParticuleEffect*>& blinks =
                HiddenObjectsSceneOf(world->CurrentLevel())->SceneParam()->m_tail.m_apBlinks;
            for (uint32_t i = 0; i < blinks.size(); ++i)
                EXPECT_EQ(blinks[i] != nullptr, i == WORKSHOP_WISP) << "part " << i;
        });
    run.Picture("done");
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(SceneHuntRun, TheLibrarysObjectsLeftOffItsListStayInTheRoom)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    const std::string out = TestOutputFolder("scene_hunt");
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.PlayLevel(LIBRARY));

    HuntView view = View(driver);
    HuntView lastOfSearch = view;
    for (int i = 0; i < 40 && view.param == 0; ++i)
    {
        EXPECT_TRUE(view.sparkling.empty());
        lastOfSearch = view;
        ClickFirstFindable(driver);
        ASSERT_TRUE(driver.RunFrames(30));
        ASSERT_TRUE(driver.RunToPlaying(400));
        view = View(driver);
    }
    ASSERT_EQ(view.param, 1u);
    ASSERT_TRUE(driver.RunFrames(30));
    view = View(driver);
    // The objects that the search's list left out: still shown, as they were, after the search.
    std::vector<uint32_t> leftOut;
    for (uint32_t i = 0; i < lastOfSearch.flags.size(); ++i)
        if (lastOfSearch.kinds[i] == lastOfSearch.state && !Has(lastOfSearch.flags[i], PART_FOUND) &&
            Has(lastOfSearch.flags[i], PART_SHOWN))
            leftOut.push_back(i);
    EXPECT_EQ(leftOut.size(), 4u);
    for (uint32_t i : leftOut)
        EXPECT_TRUE(Has(view.flags[i], PART_SHOWN)) << "part " << i;
    for (uint32_t i = 0; i < view.flags.size(); ++i)
    {
        const bool found = view.kinds[i] == lastOfSearch.state && Has(lastOfSearch.flags[i], PART_FOUND);
        EXPECT_FALSE(found && Has(view.flags[i], PART_SHOWN)) << "part " << i;
    }
    ASSERT_TRUE(driver.SaveFrame(out + "/library_left_out.png"));
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(SceneHuntRun, TheCellarsLampAndCandleAreNotMarked)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    const std::string out = TestOutputFolder("scene_hunt");
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.PlayLevel(CELLAR));
    HuntView view = View(driver);
    EXPECT_EQ(view.state, 0u);
    EXPECT_TRUE(view.sparkling.empty());
    EXPECT_FALSE(FindableParts(driver).empty());
    ASSERT_TRUE(driver.SaveFrame(out + "/cellar_unmarked.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
