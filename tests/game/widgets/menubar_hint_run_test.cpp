// The menu bar and the hint in the workshop as a player and as the developer meet them: the pause button
// opens the pause page, whose resume item leads back; with the developer's aids on, a spent hint lights
// the hinted object's entry in the band and marks the star it brings, the zoom button skips the scene's
// step, and the game's message boxes follow a language change.
#include "engine3d/container.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/menus/menu_item.h"
#include "game/menus/menu_pages.h"
#include "game/widgets/hint.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/toolbar.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/input_targets.h"
#include "platform/win32/user_types.h"
#include "present/strings_manager.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/widgets/menubar_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr uint32_t kResumeItem = 0x12;

std::string Output(const std::string& name)
{
    return TestOutputFolder("menubar") + name;
}

// Plays on, reading what comes, until the hint's dial is full, then clicks it.
void SpendHint(CGameDriver& driver)
{
    ASSERT_TRUE(RunToFullHint(driver));
    ClickHintDial(driver);
    ASSERT_TRUE(driver.RunFrames(1));
}

uint32_t Highlighted(CGameDriver& driver)
{
    uint32_t count = 0;
    driver.Do(
        [&count](CHiddenObjectsWorld* world)
        {
            for (const ToolbarItem& item : world->Toolbar()->m_aItems)
                count += item.m_nState == TOOLBAR_ITEM_HIGHLIGHTED ? 1 : 0;
        });
    return count;
}

TEST(MenubarHintRun, ThePauseButtonOpensThePausePageAndResumeLeadsBack)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));
    ASSERT_NO_FATAL_FAILURE(ClickBarButton(driver, TOOLBAR_BUTTON_PAUSE));
    EXPECT_EQ(driver.State(), GAME_STATE_PAUSE_MENU);
    ASSERT_TRUE(driver.RunUntilFaded(100));
    EXPECT_EQ(CurrentMenuPage(driver), MENU_PAGE_PAUSE);
    EXPECT_TRUE(driver.SaveFrame(Output("pause_page.png")));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, kResumeItem));
    EXPECT_TRUE(driver.RunUntil(GAME_STATE_PLAYING, 100));
    EXPECT_EQ(driver.Level(), 0);
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(MenubarHintRun, TheDevelopersHintLightsTheEntryAndMarksTheStarAndTheZoomButtonSkips)
{
    CGameDriver driver;
    driver.SetStartFlags(true, false, true, true);
    ASSERT_TRUE(driver.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));
    // The collision overlay, which marks the star to find.
    driver.Key(VK_F2);
    ASSERT_TRUE(driver.RunFrames(1));

    // The first hint lights the hinted object's entry in the band; the light fades and leaves it shown.
    ASSERT_NO_FATAL_FAILURE(SpendHint(driver));
    EXPECT_EQ(Highlighted(driver), 1u);
    for (int i = 0; i < 200 && Highlighted(driver) != 0; ++i)
        ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_EQ(Highlighted(driver), 0u);
    // With few hints left, the next one also brings a star to find, which the overlay marks.
    ASSERT_NO_FATAL_FAILURE(SpendHint(driver));
    EXPECT_EQ(Highlighted(driver), 1u);
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            ASSERT_NE(scene, nullptr);
            ASSERT_LT(scene->m_nCurrentStar, scene->m_aLevelStars.size());
            EXPECT_NE(scene->m_aLevelStars[scene->m_nCurrentStar].m_nFlags & PART_ACTIVE, 0u);
        });
    ASSERT_TRUE(driver.RunFrames(10));
    EXPECT_TRUE(driver.SaveFrame(Output("developer_hint_star.png")));

    // The zoom button finds the step's objects for the developer: the scene moves on.
    const auto step = [&driver]
    {
        uint32_t state = 0;
        driver.Do([&state](CHiddenObjectsWorld* world)
                  { state = LevelInputOf(world->CurrentLevel())->GetLevelState(); });
        return state;
    };
    const uint32_t before = step();
    // The zoom button, or its unavailable look where the scene cannot zoom.
    float at[3] = {};
    const uint32_t zoom =
        BarButton(driver, TOOLBAR_BUTTON_ZOOM, at) ? TOOLBAR_BUTTON_ZOOM : TOOLBAR_BUTTON_ZOOM_OFF;
    ASSERT_NO_FATAL_FAILURE(ClickBarButton(driver, zoom));
    for (int i = 0; i < 300 && step() == before && driver.State() == GAME_STATE_PLAYING; ++i)
        ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_TRUE(step() != before || driver.State() != GAME_STATE_PLAYING);
    ASSERT_TRUE(driver.RunToPlaying(600));

    // The main menu (Escape), and French chosen on the language page: the game's message boxes take the
    // new language, and tell the developer that a text built in the game cannot be taken again.
    driver.Key(VK_ESCAPE);
    ASSERT_NO_FATAL_FAILURE(ChooseLanguageFromMainMenu(driver, 1));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->m_pStringsManager->m_nLanguage, 1u);
            for (CProfileMessageBox* box : {world->m_pPopupObjective, world->m_pPopupIngame})
            {
                auto* popup = dynamic_cast<CPopupText*>(box);
                ASSERT_NE(popup, nullptr);
                ASSERT_NE(popup->m_szText, nullptr);
                EXPECT_EQ(std::u16string(popup->m_szText), u"CAN'T HOT RELOAD THIS TEXT !!!");
            }
        });
    EXPECT_TRUE(driver.SaveFrame(Output("developer_french.png")));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
