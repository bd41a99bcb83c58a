// The menu bar and the hint where the scene lacks what they offer: in the sliding puzzle, which cannot
// zoom, the zoom button shows its unavailable look, whose click the bar takes and which leaves the
// puzzle as it is, for a player as for the developer (whose skip finds no step to solve there); and once
// every hint is spent, the hint's dial charges no more and a click on it shows no marker. A level intro
// left for the main menu takes a language change the developer makes there.
#include "engine3d/container.h"
#include "game/menus/menu_item.h"
#include "game/menus/menu_pages.h"
#include "game/widgets/hint.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/toolbar.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "present/strings_manager.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/game/widgets/menubar_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
constexpr int32_t kSlidingLevel = 4;

std::string Output(const std::string& name)
{
    return TestOutputFolder("menubar_locked") + name;
}

std::vector<uint16_t> Pieces(CGameDriver& driver)
{
    std::vector<uint16_t> pieces;
    driver.Do([&pieces](CHiddenObjectsWorld* world) { pieces = SlidingPieces(world, kSlidingLevel); });
    return pieces;
}

TEST(MenubarLockedRun, TheUnavailableZoomButtonIsTakenByTheBarAndLeavesThePuzzleAsItIs)
{
    for (const bool developer : {false, true})
    {
        SCOPED_TRACE(developer ? "developer" : "player");
        CGameDriver driver;
        if (developer)
            driver.SetStartFlags(true, false, true, true);
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kSlidingLevel, 7));
        float zoom[3] = {}, off[3] = {};
        EXPECT_FALSE(BarButton(driver, TOOLBAR_BUTTON_ZOOM, zoom));
        ASSERT_TRUE(BarButton(driver, TOOLBAR_BUTTON_ZOOM_OFF, off));
        const std::vector<uint16_t> before = Pieces(driver);
        ASSERT_FALSE(before.empty());

        // The bar takes the click: the puzzle beneath gets none, and the developer's skip finds no step
        // to solve in a puzzle.
        driver.Click(off[0], off[1]);
        ASSERT_TRUE(driver.RunFrames(30));
        EXPECT_EQ(driver.Level(), kSlidingLevel);
        EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
        EXPECT_EQ(Pieces(driver), before);
        EXPECT_TRUE(BarButton(driver, TOOLBAR_BUTTON_ZOOM_OFF, off));
        driver.Do([](CHiddenObjectsWorld* world) { EXPECT_TRUE(world->IsZoomDisabled()); });
        EXPECT_TRUE(driver.SaveFrame(Output(developer ? "developer_zoom_off.png" : "player_zoom_off.png")));
        EXPECT_EQ(driver.Quit(), 0);
    }
}

uint16_t HintsLeft(CGameDriver& driver)
{
    uint16_t count = 0;
    driver.Do([&count](CHiddenObjectsWorld* world) { count = world->Hint()->m_nCount; });
    return count;
}

TEST(MenubarLockedRun, OnceEveryHintIsSpentTheDialStaysEmptyAndShowsNoMarker)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(driver, MENU_ID_NEW_GAME));
    const uint16_t start = HintsLeft(driver);
    ASSERT_GT(start, 0u);
    for (uint16_t spent = 0; spent < start; ++spent)
    {
        ASSERT_TRUE(RunToFullHint(driver)) << "hint " << spent;
        ClickHintDial(driver);
        ASSERT_TRUE(driver.RunFrames(1));
        EXPECT_EQ(HintsLeft(driver), start - spent - 1);
    }
    // The last marker fades out; the dial charges no more.
    for (int i = 0; i < 600; ++i)
    {
        driver.ReadOn();
        ASSERT_TRUE(driver.RunFrames(1));
    }
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const CHint* hint = world->Hint();
            EXPECT_EQ(hint->m_fCharge, 0.0f);
            EXPECT_NE(hint->m_nTimerFrame, HINT_TIMER_FULL);
            EXPECT_EQ(hint->m_nMarkerState, HINT_MARKER_OFF);
        });
    ClickHintDial(driver);
    ASSERT_TRUE(driver.RunFrames(5));
    EXPECT_EQ(HintsLeft(driver), 0u);
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->Hint()->m_nMarkerState, HINT_MARKER_OFF); });
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    EXPECT_TRUE(driver.SaveFrame(Output("no_hints_left.png")));
    EXPECT_EQ(driver.Quit(), 0);
}
// The text of the level intro's pop-up and the string it was built from.
void IntroText(CGameDriver& driver, int32_t* id, std::u16string* text)
{
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            auto* popup = dynamic_cast<CPopupText*>(world->m_pPopupWaiting);
            ASSERT_NE(popup, nullptr);
            *id = popup->m_nStringId;
            *text = popup->m_szText != nullptr ? popup->m_szText : u"";
        });
}

TEST(MenubarLockedRun, TheDevelopersLanguageChangeRebuildsTheLevelIntroInTheNewLanguage)
{
    CGameDriver driver;
    driver.SetStartFlags(true, false, true, true);
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->OnMenuAction(MENU_ACTION_NEW_GAME);
            EXPECT_EQ(world->SelectLevel(kSlidingLevel), RESULT_OK);
        });
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_LEVEL_INTRO, 400));
    ASSERT_TRUE(driver.RunFrames(5));
    int32_t id = -1;
    std::u16string english;
    ASSERT_NO_FATAL_FAILURE(IntroText(driver, &id, &english));
    ASSERT_NE(id, -1);
    ASSERT_FALSE(english.empty());

    // Escape leaves the intro for the main menu, where French is chosen on the language page: the intro's
    // text, built from a game string, is built again in French.
    driver.Key(VK_ESCAPE);
    ASSERT_NO_FATAL_FAILURE(ChooseLanguageFromMainMenu(driver, 1));
    int32_t after = -1;
    std::u16string french;
    ASSERT_NO_FATAL_FAILURE(IntroText(driver, &after, &french));
    EXPECT_EQ(after, id);
    EXPECT_NE(french, english);
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->m_pStringsManager->m_nLanguage, 1u);
            const WCHAR* entry = world->m_pStringsManager->GetEntry(static_cast<uint32_t>(id));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(french.substr(0, 6), std::u16string(entry).substr(0, 6));
        });
    EXPECT_TRUE(driver.SaveFrame(Output("developer_french_intro.png")));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
