// Scripted runs of the menu corners a player meets less often: the play page's profile button and the
// name prompt that starts the entry again, the question of an erase page clicked, a started game's time
// shown with its last second carried into the minute, the more-games page's web links behind the quit
// confirmation, and the credits text coming round again after a long watch. Each checks the game's state
// and saves a picture.
#include "core/world_private.h"
#include "engine3d/container.h"
#include "game/menus/menus.h"
#include "game/menus/more_games_page.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/user_types.h"
#include "tests/game/launch_capture.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Ids of menu items, as their containers carry them. A single part of an item is reached by
// joining its id with a MENU_PART_ flag, as in MENU_ID_PROFILE_BUTTON | MENU_PART_SECOND.
constexpr uint32_t MENU_ID_PROFILE_BUTTON = 6;
constexpr uint32_t MENU_ID_OPTIONS = 7;
constexpr uint32_t MENU_ID_MORE_GAMES = 8;
constexpr uint32_t MENU_ID_NEW_TIMED_GAME = 0x0E;
constexpr uint32_t MENU_ID_CONTINUE_TIMED_GAME = 0x0F;
constexpr uint32_t MENU_ID_CREDITS = 0x2B;
constexpr uint32_t MENU_ID_ERASE_QUESTION = 0x36;
constexpr uint32_t MENU_ID_ERASE_TIMED_QUESTION = 0x37;
constexpr uint32_t MENU_ID_CONFIRM = 0x40;
constexpr uint32_t MENU_ID_CANCEL = 0x41;

// Every test gets its own fixture, so its own game started anew and standing faded in on the main
// page. Helpers holding ASSERT_ checks return void and leave only themselves when one fails, so a
// test must wrap them in ASSERT_NO_FATAL_FAILURE to stop as well.
class MenuExtrasRun : public testing::Test
{
protected:
    explicit MenuExtrasRun(double timerFactor = 1.0) : m_driver(timerFactor) {}

    void SetUp() override
    {
        // Web links on, the charset font kept.
        m_driver.SetStartFlags(false, false, true, true);
        // A failed ASSERT_ here skips the test's body, but TearDown still runs.
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }
    void TearDown() override
    {
        // A run that confirms the quit page has ended the program and checked its exit code
        // itself, and a start may have failed; the code is asked for here only while the game
        // still runs.
        if (m_driver.Running())
        {
            EXPECT_EQ(m_driver.Quit(), 0);
        }
    }

    MenuPage Page() { return CurrentMenuPage(m_driver); }
    void ClickOn(uint32_t id) { ClickMenuContainer(m_driver, id); }

    // Posts one WM_CHAR for each UTF-16 unit, with a repeat count of 1. A posted message waits in
    // the queue, so a frame is run after each one and the entry holds the whole text on return.
    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
        {
            PostMessageW(m_driver.Window(), WM_CHAR, c, 1);
            ASSERT_TRUE(m_driver.RunFrames(1));
        }
    }

    std::u16string Entry()
    {
        std::u16string entry;
        // The text is copied while Do has the world at hand, so the caller's string does not
        // change with later frames.
        m_driver.Do([&entry](CHiddenObjectsWorld* world) { entry = world->Menus()->m_szEntry; });
        return entry;
    }

    std::u16string PendingWebPage()
    {
        std::u16string page;
        m_driver.Do([&page](CHiddenObjectsWorld* world) { page = world->GameData()->m_szPendingWebPage; });
        return page;
    }

    // A snapshot of the current slot's saved game in the given mode; call it again to see later
    // changes.
    ProfileData Record(uint32_t mode)
    {
        ProfileData record{};
        // The profiles lie in one array, three slots to a mode: mode 1 with slot 2 is entry 1 * 3
        // + 2 = 5.
        m_driver.Do(
            [&](CHiddenObjectsWorld* world)
            { record = world->GameData()->m_aProfiles[mode * 3 + world->GameData()->m_nProfileSlot]; });
        return record;
    }

    // A game button of the menus, clicked where it shows (a test failure when it is hidden).
    void ClickGameButton(GameButton id)
    {
        float at[3] = {};
        bool shown = false;
        m_driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                // A button that is missing and one that is hidden both leave shown false, and the
                // position is read only for a visible one.
                C3DContainer* found = world->Menus()->m_pGameButtons->FindById(id);
                shown = found != nullptr && found->IsVisible();
                if (shown)
                    found->GetWorldPosition(at);
            });
        ASSERT_TRUE(shown) << "game button " << id;
        m_driver.Click(at[0], at[1]);
        // Two frames let the click be taken and a page change begin before the wait for the end of
        // its fade.
        ASSERT_TRUE(m_driver.RunFrames(2));
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }

    // Needs the main page in front, since the item is clicked there.
    void OpenMoreGames()
    {
        ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_MORE_GAMES));
        ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_MORE_GAMES, 100));
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }

    float Scroll()
    {
        float scroll = 0.0f;
        m_driver.Do([&scroll](CHiddenObjectsWorld* world) { scroll = world->m_fTextScroll; });
        return scroll;
    }

    void Save(const std::string& name)
    {
        // One more frame, so that the picture shows the outcome of the last input.
        ASSERT_TRUE(m_driver.RunFrames(1));
        EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder("menu_extras") + name + ".png")) << name;
    }

    // Members are built in this order and destroyed in reverse, so the capture is there before the
    // game exists and outlasts it.
    CLaunchCapture m_capture;
    CGameDriver m_driver;
};

TEST_F(MenuExtrasRun, ThePlayPagesProfileButtonRenamesAndTheNamePromptStartsTheEntryAgain)
{
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_PLAY));
    ASSERT_EQ(Page(), MENU_PAGE_PLAY);
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_PROFILE_BUTTON | MENU_PART_SECOND));
    ASSERT_EQ(Page(), MENU_PAGE_PROFILE_NAME);
    ASSERT_NO_FATAL_FAILURE(Type(u"Bram"));
    EXPECT_EQ(Entry(), u"Bram");

    // A click on the prompt opens the entry again, empty.
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_NAME_PROMPT));
    EXPECT_EQ(Page(), MENU_PAGE_PROFILE_NAME);
    EXPECT_EQ(Entry(), u"");
    Save("name_prompt_again");
    // Another name than the first: had the prompt kept the old entry, the stored name would not be
    // plain "Cleo".
    ASSERT_NO_FATAL_FAILURE(Type(u"Cleo"));
    m_driver.Key(VK_RETURN);
    ASSERT_TRUE(m_driver.RunFrames(2));
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    EXPECT_EQ(Page(), MENU_PAGE_PLAY);
    m_driver.Do([](CHiddenObjectsWorld* world)
                { EXPECT_EQ(std::u16string(world->GameData()->m_aszProfileNames[0]), u"Cleo"); });
    Save("renamed_from_play_page");
}

TEST_F(MenuExtrasRun, ANameTypedWithAccentedCapitalsKeepsThem)
{
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_PLAY));
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_PROFILE_BUTTON | MENU_PART_SECOND));
    ASSERT_EQ(Page(), MENU_PAGE_PROFILE_NAME);
    // Capitals and a small accented letter together, so a change of case in either direction would
    // show. The escapes keep the text independent of the source file's encoding.
    ASSERT_NO_FATAL_FAILURE(Type(u"\u00C9LO\u00CFSE \u00E9"));
    EXPECT_EQ(Entry(), u"\u00C9LO\u00CFSE \u00E9");
    Save("accented_capitals_typed");
    m_driver.Key(VK_RETURN);
    ASSERT_TRUE(m_driver.RunFrames(2));
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    EXPECT_EQ(Page(), MENU_PAGE_PLAY);
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        { EXPECT_EQ(std::u16string(world->GameData()->m_aszProfileNames[0]), u"\u00C9LO\u00CFSE \u00E9"); });
    Save("accented_capitals_named");
}

TEST_F(MenuExtrasRun, TheQuestionOfAnErasePageAsksAgainAndErasesNothing)
{
    // One row for each play mode: the items that start, continue and question its game, and the
    // erase page that must stay open.
    struct Mode
    {
        const char* name;
        uint32_t mode;
        uint32_t newItem;
        uint32_t continueItem;
        uint32_t question;
        MenuPage erasePage;
    };
    const Mode modes[] = {
        {"normal", PLAY_MODE_NORMAL, MENU_ID_NEW_GAME, MENU_ID_CONTINUE_GAME, MENU_ID_ERASE_QUESTION,
         MENU_PAGE_ERASE_GAME},
        {"timed", PLAY_MODE_TIMED, MENU_ID_NEW_TIMED_GAME, MENU_ID_CONTINUE_TIMED_GAME,
         MENU_ID_ERASE_TIMED_QUESTION, MENU_PAGE_ERASE_TIMED_GAME},
    };
    // Each round starts on the main page, so it must also end there for the next mode.
    for (const Mode& mode : modes)
    {
        SCOPED_TRACE(mode.name);
        ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(m_driver, mode.newItem));
        ASSERT_NO_FATAL_FAILURE(QuitToPlayPage(m_driver));
        ASSERT_NO_FATAL_FAILURE(ClickOn(mode.continueItem | MENU_PART_FOURTH));
        ASSERT_EQ(Page(), mode.erasePage);
        ASSERT_NO_FATAL_FAILURE(ClickOn(mode.question));
        EXPECT_EQ(Page(), mode.erasePage);
        // The game still counts as started, so the click on the question was not taken as a yes.
        EXPECT_EQ(Record(mode.mode).m_bStarted, 1);
        Save(std::string("erase_asked_again_") + mode.name);
        // Cancelled: the game is still there to continue.
        ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_CANCEL));
        EXPECT_EQ(Record(mode.mode).m_bStarted, 1);
        ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_PLAY));
        float x = 0.0f, y = 0.0f;
        // Only the result matters: the continue item still has a place on the play page. The
        // coordinates are not used.
        EXPECT_TRUE(MenuContainerPlace(m_driver, mode.continueItem, &x, &y));
        ASSERT_NO_FATAL_FAILURE(ClickOn(DIALOG_CODE_CLOSE_EX));
        ASSERT_EQ(Page(), MENU_PAGE_MAIN);
    }
}

TEST_F(MenuExtrasRun, AStartedGamesTimeCarriesItsLastSecondIntoTheMinute)
{
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(m_driver, MENU_ID_NEW_GAME));
    // The player waits in the scene until the first minute's last second, then leaves for the title.
    const auto ticks = [this] { return Record(PLAY_MODE_NORMAL).m_PlayTime; };
    // The limit ends the wait if the clock stands still; the checks after the loop then fail
    // instead of the test hanging.
    for (int frame = 0; frame < 2400; ++frame)
    {
        const PlayTime time = ticks();
        // A minute is 1800 ticks, 30 to the second, so its last second starts at 59 * 30 = 1770.
        // Stopping at 1772 leaves up to 28 ticks for the way out to the play page.
        if (time.m_nMinutes == 0 && time.m_fTicks >= 1772.0f)
            break;
        ASSERT_NE(m_driver.State(), GAME_STATE_MAIN_MENU);
        if (frame % 10 == 5)
            m_driver.ReadOn();
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    ASSERT_NO_FATAL_FAILURE(QuitToPlayPage(m_driver));
    // Read again, as the clock may have gone on while the scene was left; the next checks make
    // sure it is still inside that last second.
    const PlayTime time = ticks();
    ASSERT_EQ(time.m_nMinutes, 0);
    ASSERT_GE(time.m_fTicks, 1770.0f);
    ASSERT_LE(time.m_fTicks, 1800.0f);
    // 59 whole seconds and the second under way: one minute, never sixty seconds.
    std::u16string shown;
    // At 1785 ticks, for example, 59.5 seconds have passed. Rounded up that is 60, which must be
    // carried and shown as 00:01:00, not as 00:00:60.
    m_driver.Do(
        [&shown](CHiddenObjectsWorld* world)
        {
            const MenuItem* item = MenuItemRecord(MENU_ID_CONTINUE_GAME);
            WCHAR text[MENU_ENTRY_SIZE] = {};
            world->Menus()->GetItemText(item, text, MENU_ENTRY_SIZE, false);
            shown = text;
        });
    // Searched for and not compared whole, because the item's text has its label around the time.
    EXPECT_NE(shown.find(u"(00:01:00)"), std::u16string::npos) << std::string(shown.begin(), shown.end());
    Save("time_one_minute");
}

TEST_F(MenuExtrasRun, TheMoreGamesWebLinksAskOnTheQuitPageAndATilesPageOpens)
{
    // The grid's web-site button: the main site, asked first; cancelled.
    ASSERT_NO_FATAL_FAILURE(OpenMoreGames());
    ASSERT_NO_FATAL_FAILURE(ClickGameButton(GAME_BUTTON_WEB_SITE_MORE_GAMES));
    EXPECT_EQ(m_driver.State(), GAME_STATE_MAIN_MENU);
    EXPECT_EQ(Page(), MENU_PAGE_QUIT);
    EXPECT_EQ(PendingWebPage(), u"https://www.example.org/");
    Save("more_games_site_asks");
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_CANCEL));
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);
    // Cancelling also drops the address, so it does not stay behind for a later quit.
    EXPECT_EQ(PendingWebPage(), u"");

    // A game's tile, then its page's button: that game's address, asked and confirmed. Backspace on the
    // grid's only page first keeps it.
    ASSERT_NO_FATAL_FAILURE(OpenMoreGames());
    m_driver.Key(VK_BACK);
    ASSERT_TRUE(m_driver.RunFrames(2));
    EXPECT_EQ(m_driver.State(), GAME_STATE_MORE_GAMES);
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const CMoreGames* page = world->m_pMoreGames;
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->m_nGridPage, 0u);
            // -1 stands for no tile selected: the grid itself is showing.
            EXPECT_EQ(page->m_nSelected, -1);
        });
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(MoreGamesCellPlace(m_driver, 1, &x, &y));
    m_driver.Click(x, y);
    ASSERT_TRUE(m_driver.RunFrames(30));
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->m_pMoreGames->m_nSelected, 1); });
    ASSERT_NO_FATAL_FAILURE(ClickGameButton(GAME_BUTTON_PLATFORM));
    EXPECT_EQ(Page(), MENU_PAGE_QUIT);
    EXPECT_EQ(PendingWebPage(), u"https://games.example.org/clockwork-garden");
    Save("more_games_tile_asks");
    // Neither the cancelled question nor the one still open has launched a page.
    EXPECT_TRUE(m_capture.Launches().empty());
    float okX = 0.0f, okY = 0.0f;
    ASSERT_TRUE(MenuContainerPlace(m_driver, MENU_ID_CONFIRM, &okX, &okY));
    m_driver.Click(okX, okY);
    // The result is not checked, because the program ends during these frames.
    m_driver.RunFrames(5);
    ASSERT_EQ(m_capture.Launches().size(), 1u);
    EXPECT_EQ(m_capture.Launches()[0],
              (std::vector<std::string>{"xdg-open", "https://games.example.org/clockwork-garden"}));
    EXPECT_FALSE(m_driver.Running());
    // The exit code can still be asked for after the program has ended by itself. TearDown then
    // finds it no longer running and leaves it alone.
    EXPECT_EQ(m_driver.Quit(), 0);
}

TEST_F(MenuExtrasRun, TheCreditsComeRoundAgainAndAThrowDownWrapsThemToo)
{
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_OPTIONS));
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_CREDITS));
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_CREDITS, 100));
    float wrap = 0.0f;
    // The scroll's limit to either side: half the screen's height plus the height of the text.
    m_driver.Do(
        [&wrap](CHiddenObjectsWorld* world)
        { wrap = static_cast<float>(world->m_pPrivate->m_nVirtualHeight) / 2.0f + world->m_vTextSize[1]; });
    // Half of a 768 high screen is 384, so this fails if the text has not been measured yet.
    ASSERT_GT(wrap, 384.0f);

    // Watched to the end: the text leaves at the top and comes in again from below.
    bool cameRound = false;
    float last = Scroll();
    for (int frame = 0; frame < 3000 && !cameRound; ++frame)
    {
        ASSERT_TRUE(m_driver.RunFrames(1));
        const float now = Scroll();
        // Gliding up lowers the scroll a little each frame, so only coming round can raise it by
        // more than wrap. With a wrap of 984, a step from -980 to 380 counts, since 380 > 4; one
        // from 100 to 98 does not.
        cameRound = now > last + wrap;
        last = now;
    }
    ASSERT_TRUE(cameRound);
    EXPECT_LE(last, wrap);
    EXPECT_GE(last, -wrap);
    // The flag is 1 while the credits first come in, when a throw down is held at the bottom. It
    // has to be 0 for the throw below to wrap.
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->m_bTextFirstPass, 0); });
    Save("credits_round_again");

    // Come in again at the bottom, the text is thrown down: past the bottom it comes round from the top.
    const float before = Scroll();
    m_driver.Press(512.0f, 100.0f);
    ASSERT_TRUE(m_driver.RunFrames(1));
    // Five moves of 60 units, a frame for each, so that the pointer is seen moving. They end at
    // 100 + 300 = 400, where the button is released without a further jump.
    for (int step = 1; step <= 5; ++step)
    {
        m_driver.Move(512.0f, 100.0f + 60.0f * static_cast<float>(step), true);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    m_driver.Release(512.0f, 400.0f);
    ASSERT_TRUE(m_driver.RunFrames(1));
    const float thrown = Scroll();
    // Dragging down raises the scroll, so a lower value than before can only come from passing the
    // bottom and coming round to the top.
    EXPECT_LT(thrown, before) << "before " << before;
    EXPECT_GE(thrown, -wrap);
    Save("credits_thrown_round");
}
} // namespace
