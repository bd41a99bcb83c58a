// A scripted run through every page of the menus from the main menu, clicking the items as a player
// does, with the score service running on 127.0.0.1; a picture of each page is saved.
#include "core/world_private.h"
#include "engine3d/container.h"
#include "game/menus/menus.h"
#include "game/menus/more_bonus_page.h"
#include "game/menus/more_games_page.h"
#include "game/online/web_scoring.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/user_types.h"
#include "present/brightness_manager.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/scoring_server.h"
#include "tests/support/game_driver.h"
#include "tests/support/http_test_server.h"
#include "tests/support/internet_default_timeout.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
std::string OutputFolder()
{
    return TestOutputFolder("menu_pages");
}

class MenuScriptedRun : public testing::Test
{
protected:
    void SetUp() override
    {
        // Online scores and web links on, the charset font kept.
        m_driver.SetStartFlags(false, true, true, true);
        ASSERT_TRUE(m_server.Running());
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        const std::u16string url = m_server.Url("/scores");
        m_driver.Do(
            [&url](CHiddenObjectsWorld* world)
            {
                HiddenObjectsGameData* data = world->GameData();
                std::char_traits<char16_t>::copy(data->m_szScoreServer, url.c_str(), url.size() + 1);
                // The legal pages are offered.
                data->m_bLegals = 1;
                world->SetMenuPage(MENU_PAGE_MAIN);
            });
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }

    MenuPage Page() { return CurrentMenuPage(m_driver); }

    // The screen point of a container of the shown page (an item, a part or a navigation button).
    bool Find(uint32_t id, float* x, float* y) { return MenuContainerPlace(m_driver, id, x, y); }

    // A click on the container, then frames until the cross-fades are over.
    void ClickOn(uint32_t id, int frames = 2)
    {
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(Find(id, &x, &y)) << "no container " << id << " on page " << Page();
        m_driver.Click(x, y);
        ASSERT_TRUE(m_driver.RunFrames(frames));
    }

    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
        {
            PostMessageW(m_driver.Window(), WM_CHAR, c, 1);
            ASSERT_TRUE(m_driver.RunFrames(1));
        }
    }

    void Save(const std::string& name)
    {
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
        ASSERT_TRUE(m_driver.RunFrames(1));
        const std::string path = OutputFolder() + name + ".png";
        EXPECT_TRUE(m_driver.SaveFrame(path)) << path;
    }

    // The pointer moved with the button held.
    void Move(float x, float y)
    {
        PostMessageW(m_driver.Window(), WM_MOUSEMOVE, MK_LBUTTON,
                     static_cast<LPARAM>(static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x)));
        ASSERT_TRUE(m_driver.RunFrames(1));
    }

    // The slider dragged from its first tick to its last, in steps.
    void DragSlider(uint32_t id)
    {
        float x0 = 0.0f, x1 = 0.0f, y = 0.0f;
        ASSERT_TRUE(Find(id * 1000 + 1000, &x0, &y));
        ASSERT_TRUE(Find(id * 1000 + 1000 + MENU_SLIDER_TICKS - 1, &x1, &y));
        // The item's frame takes the press: the ticks lie on it.
        float frameX = 0.0f, frameY = 0.0f;
        ASSERT_TRUE(Find(id, &frameX, &frameY));
        m_driver.Press(x0, frameY);
        ASSERT_TRUE(m_driver.RunFrames(1));
        for (int step = 1; step <= 10; ++step)
            Move(x0 + (x1 + 10.0f - x0) * static_cast<float>(step) / 10.0f, frameY);
        m_driver.Release(x1 + 10.0f, frameY);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }

    // The typed text confirmed with Return.
    void Enter(const std::u16string& text)
    {
        Type(text);
        m_driver.Key(VK_RETURN);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }

    // From the main page: the account offer, then the three entries; the answer's page is saved.
    void Register(const std::u16string& login, const std::u16string& password, const std::u16string& email,
                  MenuPage result, const std::string& name)
    {
        ClickOn(3);
        ASSERT_EQ(Page(), MENU_PAGE_OFFER_ACCOUNT);
        ClickOn(0x42);
        ASSERT_EQ(Page(), MENU_PAGE_LOGIN);
        Type(login);
        EXPECT_TRUE(m_driver.SaveFrame(OutputFolder() + "14_login.png"));
        Enter(u"");
        ASSERT_EQ(Page(), MENU_PAGE_PASSWORD);
        Type(password);
        EXPECT_TRUE(m_driver.SaveFrame(OutputFolder() + "15_password.png"));
        Enter(u"");
        ASSERT_EQ(Page(), MENU_PAGE_EMAIL);
        Type(email);
        EXPECT_TRUE(m_driver.SaveFrame(OutputFolder() + "16_email.png"));
        Enter(u"");
        EXPECT_EQ(Page(), MENU_PAGE_SENDING_ACCOUNT);
        EXPECT_TRUE(m_driver.SaveFrame(OutputFolder() + "22_sending_account.png"));
        // The waiting page is drawn before the request blocks the frame.
        ASSERT_TRUE(m_driver.RunFrames(6));
        EXPECT_EQ(Page(), result) << name;
        Save(name);
    }

    // The account forgotten through its page.
    void Forget()
    {
        ClickOn(3);
        ASSERT_EQ(Page(), MENU_PAGE_ACCOUNT);
        Visit(MENU_ID_ACCOUNT_TEXT | MENU_PART_FOURTH, MENU_PAGE_FORGET_ACCOUNT, "19_forget_account");
        ClickOn(0x40);
        EXPECT_EQ(Page(), MENU_PAGE_MAIN);
    }

    // A finished game of the first profile that the service has not accepted.
    void FinishGame()
    {
        m_driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                ProfileData& record = world->GameData()->m_aProfiles[0];
                record.m_bStarted = 1;
                record.m_bFinished = 1;
                record.m_bSent = 0;
                record.m_PlayTime = PlayTime{45.0f, 12, 0};
                world->SetMenuPage(MENU_PAGE_MAIN);
            });
    }

    // From the main page, through the account page, the offer is accepted; the answer's page is saved.
    void SendScores(MenuPage result, const std::string& name)
    {
        ClickOn(3);
        ASSERT_EQ(Page(), MENU_PAGE_ACCOUNT);
        Save("20_account");
        Visit(0x16, MENU_PAGE_OFFER_SCORES, "18_offer_scores");
        ClickOn(0x42, 1);
        EXPECT_EQ(Page(), MENU_PAGE_SENDING_SCORES);
        EXPECT_TRUE(m_driver.SaveFrame(OutputFolder() + "21_sending_scores.png"));
        ASSERT_TRUE(m_driver.RunFrames(6));
        EXPECT_EQ(Page(), result) << name;
        Save(name);
    }

    // With nothing finished and unsent: an account made, then a finished game's score sent, both accepted;
    // each answer's page is saved.
    void RegisterAndSend(const std::string& accountName, const std::string& scoresName)
    {
        Register(u"ada42", u"secret7", u"ada@example.org", MENU_PAGE_USER_ACCEPTED_1, accountName);
        m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_bRegistered, 1); });
        // Nothing is left to send: back to the main page.
        ClickOn(DIALOG_CODE_CLOSE_EX);
        EXPECT_EQ(Page(), MENU_PAGE_MAIN);
        FinishGame();
        SendScores(MENU_PAGE_SCORES_SENT, scoresName);
        m_driver.Do([](CHiddenObjectsWorld* world)
                    { EXPECT_EQ(world->GameData()->m_aProfiles[0].m_bSent, 1); });
    }

    // The score requests go to that server from now on.
    void UseServer(const HttpTestServer& server) { UseScoreServer(m_driver, server.Url("/scores")); }

    // Goes to the page by a click and saves its picture.
    void Visit(uint32_t id, MenuPage page, const std::string& name)
    {
        ClickOn(id);
        EXPECT_EQ(Page(), page) << name;
        Save(name);
    }

    ScoreServerProcess m_server{"KVA", testing::TempDir()};
    CGameDriver m_driver;
};

TEST_F(MenuScriptedRun, TwelveLettersTypedWithinOneFrameAllReachTheProfileName)
{
    ClickOn(6);
    ClickOn(MENU_ID_PROFILE_SLOT | MENU_PART_SECOND);
    ASSERT_EQ(Page(), MENU_PAGE_PROFILE_NAME);
    // A fast typist: the twelve letters come between two frames.
    for (char16_t c : std::u16string(u"Quicktypists"))
        PostMessageW(m_driver.Window(), WM_CHAR, c, 1);
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do([](CHiddenObjectsWorld* world)
                { EXPECT_EQ(std::u16string(world->Menus()->m_szEntry), u"Quicktypists"); });
    Save("13_profile_name_typed_fast");
    m_driver.Key(VK_RETURN);
    ASSERT_TRUE(m_driver.RunFrames(2));
    EXPECT_EQ(Page(), MENU_PAGE_PLAY);
    m_driver.Do([](CHiddenObjectsWorld* world)
                { EXPECT_EQ(std::u16string(world->GameData()->m_aszProfileNames[0]), u"Quicktypists"); });
}

TEST_F(MenuScriptedRun, VisitsEveryPage)
{
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);
    Save("00_main");

    // Profiles, and the rename of the current profile.
    Visit(6, MENU_PAGE_PROFILES, "06_profiles");
    Visit(MENU_ID_PROFILE_SLOT | MENU_PART_SECOND, MENU_PAGE_PROFILE_NAME, "13_profile_name");
    Type(u"Ada");
    m_driver.Key(VK_RETURN);
    ASSERT_TRUE(m_driver.RunFrames(2));
    EXPECT_EQ(Page(), MENU_PAGE_PLAY);
    m_driver.Do([](CHiddenObjectsWorld* world)
                { EXPECT_EQ(std::u16string(world->GameData()->m_aszProfileNames[0]), u"Ada"); });
    Save("02_play");
    ClickOn(DIALOG_CODE_CLOSE_EX);
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);

    // A game in progress can be erased, a finished one replayed; the profile with a game can be erased.
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->GameData()->m_aProfiles[0].m_bStarted = 1;
            world->SetMenuPage(MENU_PAGE_MAIN);
        });
    Visit(2, MENU_PAGE_PLAY, "02_play_started");
    Visit(0x0D | MENU_PART_FOURTH, MENU_PAGE_ERASE_GAME, "08_erase_game");
    ClickOn(0x41);
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);
    Visit(6, MENU_PAGE_PROFILES, "06_profiles_started");
    Visit(MENU_ID_PROFILE_SLOT | MENU_PART_FOURTH, MENU_PAGE_ERASE_PROFILE, "07_erase_profile");
    ClickOn(0x41);
    EXPECT_EQ(Page(), MENU_PAGE_PROFILES);
    ClickOn(DIALOG_CODE_NEXT_EX);
    EXPECT_EQ(Page(), MENU_PAGE_PLAY);
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->GameData()->m_aProfiles[0].m_bFinished = 1;
            world->SetMenuPage(MENU_PAGE_PLAY);
        });
    Save("02_play_finished");
    // The finished game reports the replay.
    Visit(0x38, MENU_PAGE_REPLAY_GAME, "10_replay_game");
    ClickOn(0x41);
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);

    // Options: each slider dragged, the full-screen item and the language page.
    Visit(7, MENU_PAGE_OPTIONS, "04_options");
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->m_fMusicVolume = 0.0f;
            world->m_fSoundVolume = 0.0f;
        });
    DragSlider(MENU_ID_MUSIC);
    DragSlider(MENU_ID_SOUND);
    DragSlider(MENU_ID_BRIGHTNESS);
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_FLOAT_EQ(world->m_fMusicVolume, 1.0f);
            EXPECT_FLOAT_EQ(world->m_fSoundVolume, 1.0f);
            EXPECT_EQ(world->m_pBrightnessManager->m_nBrightness, 255);
            // The click sound played along the way, not on every frame.
            const float* last = world->Menus()->m_afSliderSound;
            EXPECT_FLOAT_EQ(last[0], 1.0f);
            EXPECT_FLOAT_EQ(last[2], 1.0f);
        });
    Save("04_options_sliders");
    Visit(0x2A, MENU_PAGE_LANGUAGE, "39_language");
    ClickOn((MENU_ID_LANGUAGE + 1) | MENU_PART_SECOND);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    EXPECT_EQ(Page(), MENU_PAGE_OPTIONS);
    Save("04_options_french");
    Visit(0x2A, MENU_PAGE_LANGUAGE, "39_language_french");
    ClickOn(MENU_ID_LANGUAGE | MENU_PART_MAIN);
    ASSERT_TRUE(m_driver.RunToMainMenu());

    // Credits and legal pages, each closed by its button.
    ClickOn(0x2B);
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_CREDITS, 100));
    Save("credits");
    ClickOn(DIALOG_CODE_CLOSE_EX);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    ClickOn(0x2C);
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_LEGALS, 100));
    Save("legals");
    ClickOn(DIALOG_CODE_CLOSE_EX);
    ASSERT_TRUE(m_driver.RunToMainMenu());

    // The pause page and its options, then back to the title.
    m_driver.Do([](CHiddenObjectsWorld* world) { world->ShowPauseMenu(); });
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_PAUSE_MENU, 10));
    EXPECT_EQ(Page(), MENU_PAGE_PAUSE);
    Save("01_pause");
    Visit(7, MENU_PAGE_OPTIONS_INGAME, "05_options_ingame");
    ClickOn(DIALOG_CODE_CLOSE_EX);
    EXPECT_EQ(Page(), MENU_PAGE_PAUSE);
    ClickOn(0x11);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);

    EXPECT_EQ(m_driver.Quit(), 0);
}

TEST_F(MenuScriptedRun, RegistersAnAccountAndSendsTheScores)
{
    RegisterAndSend("25_account_created", "23_scores_sent");
    EXPECT_NE(m_server.Scores().find("login=ada42"), std::string::npos);
    ClickOn(DIALOG_CODE_CLOSE_EX);
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);

    // The same account again, then with another password, then a new one with a refused address.
    Forget();
    Register(u"ada42", u"secret7", u"ada@example.org", MENU_PAGE_USER_ACCEPTED_2, "26_welcome_back");
    ClickOn(DIALOG_CODE_CLOSE_EX);
    Forget();
    Register(u"ada42", u"other9", u"ada@example.org", MENU_PAGE_LOGIN_REFUSED, "27_login_refused");
    ClickOn(DIALOG_CODE_CLOSE_EX);
    EXPECT_EQ(Page(), MENU_PAGE_LOGIN);
    ClickOn(DIALOG_CODE_CLOSE);
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);
    Register(u"zed9", u"pw34", u"@ab.cd", MENU_PAGE_EMAIL_REFUSED, "28_email_refused");
    ClickOn(DIALOG_CODE_CLOSE_EX);
    EXPECT_EQ(Page(), MENU_PAGE_EMAIL);
    ClickOn(DIALOG_CODE_CLOSE);

    // An account the service does not know has its scores refused.
    FinishGame();
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            HiddenObjectsGameData* data = world->GameData();
            data->m_bRegistered = 1;
            std::char_traits<char16_t>::copy(data->m_szLogin, u"ghost", 6);
        });
    SendScores(MENU_PAGE_SCORE_REFUSED, "24_scores_refused");
    ClickOn(DIALOG_CODE_NEXT_EX);
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);

    // An error page whose body reads as an acceptance is no answer of the service: nothing is marked sent.
    HttpTestServer errorPage([](const HttpTestServer::Request&) { return HttpAnswer(500, "1"); });
    const std::u16string failing = errorPage.Url("/scores");
    FinishGame();
    m_driver.Do(
        [&failing](CHiddenObjectsWorld* world)
        {
            std::char_traits<char16_t>::copy(world->GameData()->m_szScoreServer, failing.c_str(),
                                             failing.size() + 1);
        });
    SendScores(MENU_PAGE_CONNECTION_ERROR, "29_error_page");
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_aProfiles[0].m_bSent, 0); });
    EXPECT_EQ(errorPage.Requests().size(), 1u);
    ClickOn(DIALOG_CODE_CLOSE_EX);
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);

    // Without the service the request ends on the connection error.
    const std::u16string closed = u"http://127.0.0.1:1/scores";
    m_driver.Do(
        [&closed](CHiddenObjectsWorld* world)
        {
            HiddenObjectsGameData* data = world->GameData();
            data->m_bRegistered = 0;
            std::char_traits<char16_t>::copy(data->m_szScoreServer, closed.c_str(), closed.size() + 1);
            world->SetMenuPage(MENU_PAGE_MAIN);
        });
    Register(u"bob1", u"pw12", u"b@x.io", MENU_PAGE_CONNECTION_ERROR, "29_connection_error");
    ClickOn(DIALOG_CODE_CLOSE_EX);
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);
    EXPECT_EQ(m_driver.Quit(), 0);
}

// Answers of status 200 that would accept, were their transfer whole: each ends on the connection error,
// with no account made, no score marked sent and the record still queued. A whole answer is still taken.
TEST_F(MenuScriptedRun, AnswersThatDoNotEndWholeShowTheConnectionError)
{
    // The read's time limit of the requests sent from now on: the silent server's wait ends soon.
    DefaultInternetTimeout timeout(INTERNET_OPTION_RECEIVE_TIMEOUT, 500);
    for (const HttpFaultCase& c : kHttpFaults)
    {
        SCOPED_TRACE(c.name);
        const HttpFault fault = c.fault;
        HttpTestServer server([fault](const HttpTestServer::Request&) { return HttpFaultyAnswer(fault); });
        UseServer(server);
        const std::string number = std::to_string(static_cast<int>(fault));
        Register(u"ada42", u"secret7", u"ada@example.org", MENU_PAGE_CONNECTION_ERROR,
                 "30_account_fault_" + number);
        m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_bRegistered, 0); });
        ClickOn(DIALOG_CODE_CLOSE_EX);
        EXPECT_EQ(Page(), MENU_PAGE_MAIN);

        FinishGame();
        m_driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_bRegistered = 1; });
        SendScores(MENU_PAGE_CONNECTION_ERROR, "31_scores_fault_" + number);
        m_driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                EXPECT_EQ(world->GameData()->m_aProfiles[0].m_bSent, 0);
                ASSERT_NE(world->m_pWebScoring, nullptr);
                EXPECT_EQ(world->m_pWebScoring->QueuedCount(), 1u);
                world->GameData()->m_bRegistered = 0;
            });
        ClickOn(DIALOG_CODE_CLOSE_EX);
        EXPECT_EQ(Page(), MENU_PAGE_MAIN);
        EXPECT_EQ(server.Requests().size(), 2u);
    }

    // The same bytes whole, in chunks: the account is made and the score marked sent.
    HttpTestServer whole(
        [](const HttpTestServer::Request&)
        { return HttpBytes("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n1\r\n1\r\n0\r\n\r\n"); });
    UseServer(whole);
    m_driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_aProfiles[0].m_bFinished = 0; });
    RegisterAndSend("32_account_whole", "33_scores_whole");
    EXPECT_EQ(m_driver.Quit(), 0);
}

TEST_F(MenuScriptedRun, MoreGamesMoreBonusAndQuit)
{
    ClickOn(8);
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_MORE_GAMES, 100));
    Save("more_games");
    // Every shown game's tile carries its title: light letters across the foot of the tile, below its
    // picture.
    std::vector<std::array<float, 2>> tiles;
    m_driver.Do(
        [&tiles](CHiddenObjectsWorld* world)
        {
            const CMoreGames* page = world->m_pMoreGames;
            ASSERT_NE(page, nullptr);
            for (uint32_t i = 0; i < page->m_nItemCount; ++i)
            {
                C3DContainer* tile = page->m_pGridContainer->FindById(i);
                if (tile == nullptr || !tile->IsVisible())
                    continue;
                float position[3] = {};
                tile->GetWorldPosition(position);
                tiles.push_back({position[0], position[1]});
            }
        });
    EXPECT_EQ(tiles.size(), 4u);
    const CGameDriver::Frame frame = m_driver.ReadFrame();
    const float scale = static_cast<float>(frame.width) / 1024.0f;
    for (const auto& at : tiles)
    {
        int light = 0;
        for (float y = at[1] + 34.0f; y < at[1] + 50.0f; y += 1.0f)
            for (float x = at[0] - 50.0f; x < at[0] + 50.0f; x += 1.0f)
            {
                const auto rgb = frame.At(static_cast<int>(x * scale), static_cast<int>(y * scale));
                light += rgb && (*rgb)[0] > 225 && (*rgb)[1] > 215 && (*rgb)[2] > 190 ? 1 : 0;
            }
        EXPECT_GT(light, 60) << "tile at " << at[0] << ", " << at[1];
    }
    // The first game's description, then the text finished with Return: the grid again.
    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(MoreGamesCellPlace(m_driver, 0, &x, &y));
    m_driver.Click(x, y);
    ASSERT_TRUE(m_driver.RunFrames(30));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            CMoreGames* page = world->m_pMoreGames;
            EXPECT_EQ(page->m_nSelected, 0);
            // The sample's own entry is left out; the chosen game's page is offered.
            EXPECT_EQ(page->GetItem(4)->m_bEnabled, 0);
            EXPECT_TRUE(world->Menus()->m_pGameButtons->FindById(GAME_BUTTON_PLATFORM)->IsVisible());
        });
    Save("more_games_description");
    m_driver.Key(VK_RETURN);
    ASSERT_TRUE(m_driver.RunFrames(2));
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->m_pMoreGames->m_nSelected, -1); });
    ClickOn(DIALOG_CODE_CLOSE);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->m_pMoreGames, nullptr); });

    // The bonus games are offered once a game was completed. A saved game's level outlives the page.
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->GameData()->m_aProfiles[0].m_bCompleted = 1;
            world->GameData()->m_nPlayMode = PLAY_MODE_NORMAL;
            world->m_nCurrentLevel = 0;
            world->SetMenuPage(MENU_PAGE_MAIN);
        });
    Visit(2, MENU_PAGE_PLAY, "02_play_completed");
    ClickOn(0x10);
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_MORE_BONUS, 100));
    Save("more_bonus");
    ClickOn(DIALOG_CODE_CLOSE);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->m_pMoreBonus, nullptr);
            EXPECT_EQ(world->m_nCurrentLevel, 0);
            world->GameData()->m_nPlayMode = PLAY_MODE_NONE;
            world->m_nCurrentLevel = -1;
        });

    // The quit page: cancelled, then confirmed.
    Visit(9, MENU_PAGE_QUIT, "03_quit");
    ClickOn(0x41);
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);
    ClickOn(9);
    float okX = 0.0f, okY = 0.0f;
    ASSERT_TRUE(Find(0x40, &okX, &okY));
    m_driver.Click(okX, okY);
    m_driver.RunFrames(5);
    EXPECT_FALSE(m_driver.Running());
    EXPECT_EQ(m_driver.Quit(), 0);
}
TEST_F(MenuScriptedRun, TheDisplayModeItemSwitchesTheModeAndBack)
{
    Visit(7, MENU_PAGE_OPTIONS, "04_options_display_mode");
    uint8_t fullscreen = 0;
    m_driver.Do([&fullscreen](CHiddenObjectsWorld* world) { fullscreen = world->m_pPrivate->m_bFullscreen; });
    // The window item is offered in full screen, the full-screen item in a window.
    const auto item = [](uint8_t full) { return full ? 0x2Du : 0x2Eu; };
    for (int turn = 0; turn < 2; ++turn)
    {
        SCOPED_TRACE(turn);
        ClickOn(item(fullscreen), 5);
        ASSERT_TRUE(m_driver.Running());
        uint8_t now = fullscreen;
        m_driver.Do([&now](CHiddenObjectsWorld* world) { now = world->m_pPrivate->m_bFullscreen; });
        EXPECT_NE(now, fullscreen);
        fullscreen = now;
        // The page is laid out again with the other item.
        EXPECT_EQ(Page(), MENU_PAGE_OPTIONS);
        float x = 0.0f, y = 0.0f;
        EXPECT_TRUE(Find(item(fullscreen), &x, &y));
    }
    EXPECT_EQ(m_driver.Quit(), 0);
}
} // namespace
