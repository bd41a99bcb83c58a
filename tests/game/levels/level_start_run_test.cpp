// Stars and hints at a level's start, met by a player. A new game's full set of hints brings no star in
// the first scene. The library is seen whole: its view does not zoom, every one of its bonus stars lies
// inside the playfield beside the menu bar and above the band, and the star that a spent hint brings is
// clicked and gives the hint back. A level started with every hint spent gives one back, in timed play
// as in a level without stars. The cellar's looping hum, left for the main menu, plays again once the
// game is continued.
#include "core/world_private.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/levels/level.h"
#include "game/widgets/hint.h"
#include "game/widgets/stars.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "present/managed_part.h"
#include "sound/sound_buffer.h"
#include "sound/sounds_manager.h"
#include "tests/game/levels/library_panel_plays.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/mixing_hold.h"
#include "tests/game/playthrough_run.h"
#include "tests/game/widgets/menubar_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int32_t MATCH_THREE = 3, CELLAR = 7;
// The pause page's item that leaves the level for the main menu.
constexpr uint32_t PAUSE_TO_MAIN_MENU = 0x11;

std::string Output(const std::string& name)
{
    return TestOutputFolder("level_start") + name;
}

CLevel* CurrentLevelOf(CHiddenObjectsWorld* world)
{
    return dynamic_cast<CLevel*>(world->CurrentLevel());
}

uint16_t HintsLeft(CGameDriver& driver)
{
    uint16_t count = 0;
    driver.Do([&count](CHiddenObjectsWorld* world) { count = world->Hint()->m_nCount; });
    return count;
}

// The stars of the current level that lie outside the playfield (with room for their whole picture) as
// the view shows them now; -1 without stars.
int StarsOutsideThePlayfield(CGameDriver& driver)
{
    int outside = -1;
    driver.Do(
        [&outside](CHiddenObjectsWorld* world)
        {
            const CLevel* level = CurrentLevelOf(world);
            const CStars* stars = world->m_pStars;
            if (level == nullptr || stars == nullptr || level->m_aLevelStars.empty())
                return;
            const float r = stars->m_fHalfWidth * world->m_fZoom;
            const float left = world->MenuBarWidth() + r;
            const float right = static_cast<float>(world->m_pPrivate->m_nVirtualWidth) - r;
            const float bottom =
                static_cast<float>(world->m_pPrivate->m_nVirtualHeight) - world->ToolbarHeight() - r;
            outside = 0;
            for (const CLevelStar& star : level->m_aLevelStars)
            {
                const ScreenPoint at = SceneToScreen(world, star.m_vPosition);
                if (!(at.x >= left && at.x <= right && at.y >= r && at.y <= bottom))
                    ++outside;
            }
        });
    return outside;
}

// A new game from the main menu, played in its first scene.
class LevelStartRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_driver.Start());
        ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(m_driver, MENU_ID_NEW_GAME));
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    CGameDriver m_driver;
};

TEST_F(LevelStartRun, TheLibrarysStarsLieInsideThePlayfieldAndTheOneAHintBringsIsCollected)
{
    // A new game has three hints of nine, above the shipped bound for stars, so no star comes yet.
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const CHint* hint = world->Hint();
            EXPECT_EQ(hint->m_nCount, 3);
            EXPECT_EQ(hint->m_nMaxCount, 9);
            EXPECT_EQ(hint->m_nMinStarCount, 2);
            EXPECT_EQ(CurrentLevelOf(world)->m_nCurrentStar, LEVEL_NO_STAR);
        });
    ASSERT_NO_FATAL_FAILURE(library_panel::EnterLibrary(m_driver));
    ASSERT_TRUE(m_driver.RunToPlaying(600));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            CLevel* level = CurrentLevelOf(world);
            ASSERT_NE(level, nullptr);
            EXPECT_NE(level->IsZoomLocked(), 0u);
            EXPECT_TRUE(world->IsZoomDisabled());
            EXPECT_FLOAT_EQ(world->m_fZoom, world->FitZoom());
            EXPECT_FALSE(level->m_aLevelStars.empty());
        });
    EXPECT_EQ(StarsOutsideThePlayfield(m_driver), 0);

    // The mouse wheel leaves the view as it is.
    m_driver.Wheel(2, 512.0f, 384.0f);
    ASSERT_TRUE(m_driver.RunFrames(20));
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_FLOAT_EQ(world->m_fZoom, world->FitZoom()); });

    // A spent hint brings a star; once it shows, a click on it gives the hint back.
    const uint16_t hints = HintsLeft(m_driver);
    ScreenPoint marker;
    ASSERT_NE(SpendHint(m_driver, &marker), SCENE_NO_PART);
    ASSERT_EQ(HintsLeft(m_driver), hints - 1);
    uint16_t star = LEVEL_NO_STAR;
    ScreenPoint at;
    float alpha = 0.0f;
    for (int i = 0; i < 1000 && alpha < 0.2f; ++i)
    {
        m_driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                const CLevel* level = CurrentLevelOf(world);
                star = level->m_nCurrentStar;
                if (star >= level->m_aLevelStars.size())
                    return;
                alpha = level->m_aLevelStars[star].m_fAlpha;
                at = SceneToScreen(world, level->m_aLevelStars[star].m_vPosition);
            });
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    ASSERT_NE(star, LEVEL_NO_STAR);
    EXPECT_GE(alpha, 0.2f);
    EXPECT_EQ(StarsOutsideThePlayfield(m_driver), 0);
    EXPECT_TRUE(m_driver.SaveFrame(Output("library_star_shown.png")));
    m_driver.Click(at.x, at.y);
    ASSERT_TRUE(m_driver.RunFrames(5));
    m_driver.Do([star](CHiddenObjectsWorld* world)
                { EXPECT_NE(CurrentLevelOf(world)->m_aLevelStars[star].m_nFlags & PART_FOUND, 0u); });
    EXPECT_EQ(HintsLeft(m_driver), hints);
    EXPECT_TRUE(m_driver.SaveFrame(Output("library_star_collected.png")));
}

// Finds the current step's objects one by one until the scene searches its hidden objects.
void PlayToTheHiddenObjects(CPlaythroughRun& run)
{
    for (int i = 0; i < 20 && ViewScene(run.Driver()).state != LEVEL_STATE_HIDDEN; ++i)
    {
        const std::vector<ScreenPoint> parts = FindableParts(run.Driver());
        if (!parts.empty())
            run.Driver().Click(parts.front().x, parts.front().y);
        ASSERT_TRUE(run.Frames(30));
        ASSERT_TRUE(run.ToPlay(400));
    }
    ASSERT_EQ(ViewScene(run.Driver()).state, LEVEL_STATE_HIDDEN);
}

TEST(LevelStartHintsRun, ALevelStartedWithEveryHintSpentGivesOneBack)
{
    // In normal play the match-three level has no stars to bring hints; in timed play stars give time.
    for (const bool timed : {false, true})
    {
        SCOPED_TRACE(timed ? "timed" : "normal");
        const std::string name = timed ? "timed" : "normal";
        // Frames of a tenth of a second: the dial charges in fewer of them.
        CGameDriver driver(3.0);
        ASSERT_TRUE(driver.Start());
        CPlaythroughRun run(driver, TestOutputFolder("level_start"), name + "_");
        ASSERT_NO_FATAL_FAILURE(StartNewGame(run, timed));
        ASSERT_NO_FATAL_FAILURE(PlayToTheHiddenObjects(run));
        for (uint16_t left = HintsLeft(driver); left > 0; --left)
        {
            ASSERT_TRUE(RunToFullHint(driver)) << left;
            ClickHintDial(driver);
            ASSERT_TRUE(driver.RunFrames(1));
            ASSERT_EQ(HintsLeft(driver), left - 1);
        }
        EXPECT_TRUE(driver.SaveFrame(Output(name + "_every_hint_spent.png")));

        // On to the match-three level, as the garden's quiz leads there.
        driver.Do([](CHiddenObjectsWorld* world) { ASSERT_EQ(world->SelectLevel(MATCH_THREE), RESULT_OK); });
        ASSERT_TRUE(driver.RunToPlaying(800));
        ASSERT_EQ(driver.Level(), MATCH_THREE);
        EXPECT_EQ(HintsLeft(driver), 1u);
        EXPECT_TRUE(driver.SaveFrame(Output(name + "_one_hint_given.png")));
        EXPECT_EQ(driver.Quit(), 0);
    }
}

// The cellar's hum: its buffer playing, and whether the level counts it as started for good.
struct Hum
{
    bool playing = false;
    bool done = false;
};

Hum CellarHum(CGameDriver& driver)
{
    Hum hum;
    driver.Do(
        [&hum](CHiddenObjectsWorld* world)
        {
            CLevel* level = CurrentLevelOf(world);
            CLevelParam* param = level != nullptr ? level->CurrentParam() : nullptr;
            if (param == nullptr || world->m_pSoundsManager == nullptr)
                return;
            const AmbientSound& sound = param->m_aAmbient[0];
            CSoundBuffer* buffer = world->m_pSoundsManager->GetSound(sound.m_nSound);
            hum.playing = buffer != nullptr && buffer->IsPlaying();
            hum.done = sound.m_bDone != 0;
        });
    return hum;
}

TEST_F(LevelStartRun, TheCellarsHumPlaysAgainOnceTheGameIsContinued)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            ASSERT_TRUE(HoldMixing(world, true));
            ASSERT_EQ(world->SelectLevel(CELLAR), RESULT_OK);
        });
    ASSERT_TRUE(m_driver.RunToPlaying(600));
    ASSERT_EQ(m_driver.Level(), CELLAR);
    ASSERT_TRUE(m_driver.RunFrames(30));
    Hum hum = CellarHum(m_driver);
    EXPECT_TRUE(hum.playing);
    EXPECT_TRUE(hum.done);

    // The pause button, then the pause page's way to the main menu.
    ASSERT_NO_FATAL_FAILURE(ClickBarButton(m_driver, TOOLBAR_BUTTON_PAUSE));
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(m_driver, PAUSE_TO_MAIN_MENU));
    ASSERT_TRUE(m_driver.RunToMainMenu());
    // The menu silences the hum; the level still counts it as started.
    hum = CellarHum(m_driver);
    EXPECT_FALSE(hum.playing);
    EXPECT_TRUE(hum.done);
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(m_driver, MENU_ID_CONTINUE_GAME));
    ASSERT_EQ(m_driver.Level(), CELLAR);
    ASSERT_TRUE(m_driver.RunFrames(5));
    hum = CellarHum(m_driver);
    EXPECT_TRUE(hum.playing);
    EXPECT_TRUE(hum.done);
    EXPECT_TRUE(m_driver.SaveFrame(Output("cellar_continued.png")));
    m_driver.Do([](CHiddenObjectsWorld* world) { HoldMixing(world, false); });
}
} // namespace
