// The menu pages and the bonus mini-games' openings shot in either language for the contact sheets, as a
// player clicks through them: the main page, the account offer, profiles, play, options, languages,
// credits, legal pages, more games, the more-bonus page and each bonus game to its play, the pause page
// with its options, and the quit page.
#include "game/menus/menu_pages.h"
#include "game/widgets/dialog_code.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/game/playthrough_run.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{
constexpr uint32_t MENU_ID_ACCOUNT = 3;
constexpr uint32_t MENU_ID_PROFILES = 6;
constexpr uint32_t MENU_ID_OPTIONS = 7;
constexpr uint32_t MENU_ID_MORE_GAMES = 8;
constexpr uint32_t MENU_ID_QUIT = 9;
constexpr uint32_t MENU_ID_LANGUAGES = 0x2A;
constexpr uint32_t MENU_ID_CREDITS = 0x2B;
constexpr uint32_t MENU_ID_LEGALS = 0x2C;
constexpr uint32_t MENU_ID_TO_TITLE = 0x11;
// "No" of the quit page and of the account offer.
constexpr uint32_t MENU_ID_NO = 0x41, MENU_ID_NO_ACCOUNT = 0x43;
constexpr int32_t FIRST_BONUS_LEVEL = 9, LAST_BONUS_LEVEL = 11;

struct Language
{
    uint32_t index;
    const char* name;
};

class PagesPlaythrough : public ::testing::TestWithParam<Language>
{
protected:
    // The page shown after the click, its picture saved under the name.
    void Visit(uint32_t id, MenuPage page, const std::string& name)
    {
        ASSERT_TRUE(m_run.ClickOn(id)) << "no item " << id << " on page " << m_run.Page();
        ASSERT_EQ(m_run.Page(), page);
        ASSERT_TRUE(m_run.Faded());
        EXPECT_TRUE(m_run.Picture(name));
    }
    // A page of its own game state, shot and closed by its button back to the menus.
    void VisitState(uint32_t id, GameState state, const std::string& name)
    {
        ASSERT_TRUE(m_run.ClickOn(id)) << "no item " << id << " on page " << m_run.Page();
        ASSERT_TRUE(m_run.Until(state, 100)) << "state " << m_driver.State();
        ASSERT_TRUE(m_run.Faded());
        EXPECT_TRUE(m_run.Picture(name));
        ASSERT_TRUE(m_run.ClickOn(DIALOG_CODE_CLOSE_EX) || m_run.ClickOn(DIALOG_CODE_CLOSE));
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_run.Faded());
    }

    CGameDriver m_driver;
    CPlaythroughRun m_run{m_driver, TestOutputFolder("playthrough"),
                          std::string("pages_") + GetParam().name + "_"};
};

TEST_P(PagesPlaythrough, EveryMenuPageAndEveryBonusGameIsShotInTheLanguage)
{
    // Online scores and web links on, the charset font kept: the account is offered.
    m_driver.SetStartFlags(false, true, true, true);
    ASSERT_TRUE(m_driver.Start());
    ASSERT_TRUE(m_driver.RunToMainMenu());
    if (GetParam().index != 0)
    {
        ASSERT_NO_FATAL_FAILURE(SwitchLanguage(m_driver, GetParam().index));
    }
    // The legal pages are offered, the bonus games too (a game was completed).
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->GameData()->m_bLegals = 1;
            world->GameData()->m_aProfiles[0].m_bCompleted = 1;
            world->SetMenuPage(MENU_PAGE_MAIN);
        });
    ASSERT_TRUE(m_run.Faded());
    EXPECT_TRUE(m_run.Picture("main"));

    ASSERT_NO_FATAL_FAILURE(Visit(MENU_ID_ACCOUNT, MENU_PAGE_OFFER_ACCOUNT, "offer_account"));
    ASSERT_TRUE(m_run.ClickOn(MENU_ID_NO_ACCOUNT));
    ASSERT_EQ(m_run.Page(), MENU_PAGE_MAIN);
    ASSERT_NO_FATAL_FAILURE(Visit(MENU_ID_PROFILES, MENU_PAGE_PROFILES, "profiles"));
    ASSERT_TRUE(m_run.ClickOn(DIALOG_CODE_NEXT_EX));
    ASSERT_EQ(m_run.Page(), MENU_PAGE_PLAY);
    ASSERT_TRUE(m_run.Faded());
    EXPECT_TRUE(m_run.Picture("play"));
    ASSERT_TRUE(m_run.ClickOn(DIALOG_CODE_CLOSE_EX));
    ASSERT_EQ(m_run.Page(), MENU_PAGE_MAIN);

    ASSERT_NO_FATAL_FAILURE(Visit(MENU_ID_OPTIONS, MENU_PAGE_OPTIONS, "options"));
    ASSERT_NO_FATAL_FAILURE(Visit(MENU_ID_LANGUAGES, MENU_PAGE_LANGUAGE, "languages"));
    ASSERT_TRUE(m_run.ClickOn(DIALOG_CODE_CLOSE_EX) || m_run.ClickOn(DIALOG_CODE_CLOSE));
    ASSERT_EQ(m_run.Page(), MENU_PAGE_OPTIONS);
    ASSERT_NO_FATAL_FAILURE(VisitState(MENU_ID_CREDITS, GAME_STATE_CREDITS, "credits"));
    ASSERT_NO_FATAL_FAILURE(VisitState(MENU_ID_LEGALS, GAME_STATE_LEGALS, "legals"));
    m_driver.Do([](CHiddenObjectsWorld* world) { world->SetMenuPage(MENU_PAGE_MAIN); });
    ASSERT_TRUE(m_run.Faded());
    ASSERT_NO_FATAL_FAILURE(VisitState(MENU_ID_MORE_GAMES, GAME_STATE_MORE_GAMES, "more_games"));

    // Each bonus game from its picture on the more-bonus page to its play, then the pause page and its
    // options, and back to the title.
    for (int32_t level = FIRST_BONUS_LEVEL; level <= LAST_BONUS_LEVEL; ++level)
    {
        SCOPED_TRACE("level " + std::to_string(level));
        ASSERT_TRUE(m_run.ClickOn(MENU_ID_PLAY));
        ASSERT_TRUE(m_run.ClickOn(MENU_ID_MORE_BONUS));
        ASSERT_TRUE(m_run.Until(GAME_STATE_MORE_BONUS, 100)) << "state " << m_driver.State();
        ASSERT_TRUE(m_run.Faded());
        if (level == FIRST_BONUS_LEVEL)
        {
            EXPECT_TRUE(m_run.Picture("more_bonus"));
        }
        // The page's grid may run on to a next page (longer names take more room).
        float picture[3] = {};
        for (int page = 0; page < 3 && !CMiniGameRun::BonusPicture(m_driver, level, picture); ++page)
        {
            ASSERT_TRUE(m_run.ClickOn(DIALOG_CODE_NEXT) || m_run.ClickOn(DIALOG_CODE_NEXT_EX));
            ASSERT_TRUE(m_run.Faded());
        }
        ASSERT_TRUE(CMiniGameRun::BonusPicture(m_driver, level, picture));
        m_driver.Click(picture[0], picture[1]);
        ASSERT_TRUE(m_run.ToPlay(300)) << "state " << m_driver.State();
        ASSERT_EQ(m_driver.Level(), level);
        EXPECT_TRUE(m_run.Picture("bonus_play"));
        m_driver.Do([](CHiddenObjectsWorld* world) { world->ShowPauseMenu(); });
        ASSERT_TRUE(m_run.Until(GAME_STATE_PAUSE_MENU, 10));
        ASSERT_TRUE(m_run.Faded());
        if (level == LAST_BONUS_LEVEL)
        {
            EXPECT_TRUE(m_run.Picture("pause"));
            ASSERT_NO_FATAL_FAILURE(Visit(MENU_ID_OPTIONS, MENU_PAGE_OPTIONS_INGAME, "options_ingame"));
            ASSERT_TRUE(m_run.ClickOn(DIALOG_CODE_CLOSE_EX));
            ASSERT_EQ(m_run.Page(), MENU_PAGE_PAUSE);
        }
        ASSERT_TRUE(m_run.ClickOn(MENU_ID_TO_TITLE));
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_run.Faded());
    }
    ASSERT_NO_FATAL_FAILURE(Visit(MENU_ID_QUIT, MENU_PAGE_QUIT, "quit"));
    ASSERT_TRUE(m_run.ClickOn(MENU_ID_NO));
    ASSERT_EQ(m_run.Page(), MENU_PAGE_MAIN);

    const uint32_t shown = GetParam().index;
    m_driver.Do([shown](CHiddenObjectsWorld* world)
                { EXPECT_EQ(world->m_pStringsManager->m_nLanguage, shown); });
    EXPECT_TRUE(m_run.Faults().empty());
    // The menus' sheet and one sheet per bonus game, in the language.
    const std::string sheets = TestOutputFolder("playthrough/sheets") + "pages_";
    m_driver.SaveLevelSheets(sheets);
    const std::string language = GetParam().name;
    EXPECT_TRUE(std::filesystem::exists(sheets + language + "_menus.png"));
    for (int32_t level = FIRST_BONUS_LEVEL; level <= LAST_BONUS_LEVEL; ++level)
        EXPECT_TRUE(std::filesystem::exists(sheets + language + "_level" + std::to_string(level) + ".png"))
            << level;
    EXPECT_EQ(m_driver.Quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Playthrough, PagesPlaythrough,
                         ::testing::Values(Language{0, "en"}, Language{1, "fr"}),
                         [](const ::testing::TestParamInfo<Language>& info)
                         { return std::string(info.param.name); });
} // namespace
