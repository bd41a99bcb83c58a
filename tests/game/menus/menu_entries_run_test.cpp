// The menus' text entries as a player types them, with the score service running on 127.0.0.1: the
// account's three entries moved through by the previous and next buttons and by their prompts, entries
// refused as typed, a profile name trimmed, the two developer name codes of the settings, and two finished
// games whose scores are sent together.
#include "engine3d/container.h"
#include "game/menus/menus.h"
#include "game/online/web_scoring.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/user_types.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/scoring_server.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t MENU_ID_ACCOUNT = 3;
constexpr uint32_t MENU_ID_PROFILES = 6;
constexpr uint32_t MENU_ID_NEW_TIMED_GAME = 0x0E;
constexpr uint32_t MENU_ID_ACCEPT = 0x42;
constexpr uint32_t MENU_ID_DECLINE = 0x43;
constexpr char kNameCode[] = "Tinkerer";
constexpr char kRecordCode[] = "Gearwheel";

// The built-in game settings with the two developer name codes of the menus.
std::string SettingsWithCodes()
{
    std::string text = GameSettingsWith({});
    const size_t section = text.find("[MENU_DIALOG]");
    const size_t body = text.find("\r\n", text.find("\r\n", section) + 2) + 2;
    text.insert(body, std::string("DEVELOPER_NAME_CODE = ") + kNameCode +
                          "\r\nDEVELOPER_RECORD_CODE = " + kRecordCode + "\r\n");
    return text;
}

class MenuEntriesRun : public testing::Test
{
protected:
    explicit MenuEntriesRun(bool developer = false) : m_bDeveloper(developer) {}

    void SetUp() override
    {
        m_driver.SetStartFlags(m_bDeveloper, true, true, true);
        m_driver.m_szGameSettings = SettingsWithCodes();
        ASSERT_TRUE(m_server.Running());
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        const std::u16string url = m_server.Url("/scores");
        m_driver.Do(
            [&url](CHiddenObjectsWorld* world)
            {
                HiddenObjectsGameData* data = world->GameData();
                std::char_traits<char16_t>::copy(data->m_szScoreServer, url.c_str(), url.size() + 1);
                world->SetMenuPage(MENU_PAGE_MAIN);
            });
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    MenuPage Page() { return CurrentMenuPage(m_driver); }

    void ClickOn(uint32_t id, int frames = 2) { ClickMenuContainer(m_driver, id, frames); }

    void Type(const std::u16string& text)
    {
        for (char16_t c : text)
        {
            PostMessageW(m_driver.Window(), WM_CHAR, c, 1);
            ASSERT_TRUE(m_driver.RunFrames(1));
        }
    }

    // The entry emptied with the back key, then the text typed.
    void Retype(const std::u16string& text)
    {
        for (int i = 0; i < 40; ++i)
            PostMessageW(m_driver.Window(), WM_CHAR, 8, 1);
        ASSERT_TRUE(m_driver.RunFrames(1));
        Type(text);
    }

    void Return()
    {
        m_driver.Key(VK_RETURN);
        ASSERT_TRUE(m_driver.RunFrames(2));
    }

    std::u16string Entry()
    {
        std::u16string entry;
        m_driver.Do([&entry](CHiddenObjectsWorld* world) { entry = world->Menus()->m_szEntry; });
        return entry;
    }

    HiddenObjectsGameData Data()
    {
        HiddenObjectsGameData copy{};
        m_driver.Do([&copy](CHiddenObjectsWorld* world) { copy = *world->GameData(); });
        return copy;
    }

    void Save(const std::string& name)
    {
        ASSERT_TRUE(m_driver.RunFrames(1));
        EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder("menu_entries") + name + ".png")) << name;
    }

    // From the main page: the account offer, then the three entries, each confirmed with Return.
    void Register()
    {
        ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_ACCOUNT));
        ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_ACCEPT));
        ASSERT_EQ(Page(), MENU_PAGE_LOGIN);
        for (const char16_t* text : {u"ada42", u"secret7", u"ada@example.org"})
        {
            Retype(text);
            Return();
        }
        ASSERT_TRUE(m_driver.RunFrames(6));
        ASSERT_EQ(Page(), MENU_PAGE_USER_ACCEPTED_1);
        ASSERT_NO_FATAL_FAILURE(ClickOn(DIALOG_CODE_CLOSE_EX));
    }

    bool m_bDeveloper;
    ScoreServerProcess m_server{"KVA", testing::TempDir()};
    CGameDriver m_driver;
};

TEST_F(MenuEntriesRun, TheAccountEntriesGoBackAndOnByTheirButtonsAndPromptsAndRefuseWhatIsIncomplete)
{
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_ACCOUNT));
    ASSERT_EQ(Page(), MENU_PAGE_OFFER_ACCOUNT);
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_ACCEPT));
    ASSERT_EQ(Page(), MENU_PAGE_LOGIN);

    // An empty login is not taken.
    Retype(u"");
    Return();
    EXPECT_EQ(Page(), MENU_PAGE_LOGIN);

    Type(u"ada42");
    ASSERT_NO_FATAL_FAILURE(ClickOn(DIALOG_CODE_NEXT_EX));
    ASSERT_EQ(Page(), MENU_PAGE_PASSWORD);
    EXPECT_EQ(std::u16string(Data().m_szLogin), u"ada42");
    Save("password");

    // Back to the login, which shows what was typed; its prompt takes it again.
    ASSERT_NO_FATAL_FAILURE(ClickOn(DIALOG_CODE_PREVIOUS));
    ASSERT_EQ(Page(), MENU_PAGE_LOGIN);
    EXPECT_EQ(Entry(), u"ada42");
    Save("login_again");
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_LOGIN_PROMPT));
    ASSERT_EQ(Page(), MENU_PAGE_PASSWORD);

    Type(u"secret7");
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_PASSWORD_PROMPT));
    ASSERT_EQ(Page(), MENU_PAGE_EMAIL);
    ASSERT_NO_FATAL_FAILURE(ClickOn(DIALOG_CODE_PREVIOUS));
    ASSERT_EQ(Page(), MENU_PAGE_PASSWORD);
    // The password is not shown again: it is typed anew.
    EXPECT_EQ(Entry(), u"");
    Type(u"secret8");
    ASSERT_NO_FATAL_FAILURE(ClickOn(DIALOG_CODE_NEXT_EX));
    ASSERT_EQ(Page(), MENU_PAGE_EMAIL);
    EXPECT_EQ(std::u16string(Data().m_szPassword), u"secret8");

    // An address without a dot, or too short, is not taken.
    for (const char16_t* address : {u"ada@example", u"a@b."})
    {
        Retype(address);
        ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_EMAIL_PROMPT));
        EXPECT_EQ(Page(), MENU_PAGE_EMAIL);
    }
    Save("email_refused");
    Retype(u"ada@example.org");
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_EMAIL_PROMPT, 1));
    EXPECT_EQ(Page(), MENU_PAGE_SENDING_ACCOUNT);
    ASSERT_TRUE(m_driver.RunFrames(6));
    EXPECT_EQ(Page(), MENU_PAGE_USER_ACCEPTED_1);
    EXPECT_EQ(Data().m_bRegistered, 1);
    EXPECT_EQ(std::u16string(Data().m_szEmail), u"ada@example.org");
    Save("account_made");
}

TEST_F(MenuEntriesRun, AProfileNameIsTrimmedAndTheDeveloperCodesTurnTheDeveloperOn)
{
    const auto rename = [this](const std::u16string& name)
    {
        ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_PROFILES));
        ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_PROFILE_SLOT | MENU_PART_SECOND));
        ASSERT_EQ(Page(), MENU_PAGE_PROFILE_NAME);
        Retype(name);
        Return();
        ASSERT_EQ(Page(), MENU_PAGE_PLAY);
    };
    ASSERT_NO_FATAL_FAILURE(rename(u"  Ada  "));
    EXPECT_EQ(std::u16string(Data().m_aszProfileNames[0]), u"Ada");
    EXPECT_EQ(Data().m_bDeveloper, 0);
    ASSERT_NO_FATAL_FAILURE(ClickOn(DIALOG_CODE_CLOSE_EX));

    // The record code makes a finished game of the slot that is never offered to the service.
    const std::string recordCode = kRecordCode;
    ASSERT_NO_FATAL_FAILURE(rename(std::u16string(recordCode.begin(), recordCode.end())));
    HiddenObjectsGameData data = Data();
    EXPECT_EQ(data.m_bDeveloper, 1);
    EXPECT_EQ(data.m_bDeveloperCode, 0);
    EXPECT_EQ(data.m_aProfiles[0].m_bFinished, 1);
    EXPECT_EQ(data.m_aProfiles[0].m_bSent, 1);
    // The finished game offers its replay.
    float x = 0.0f, y = 0.0f;
    EXPECT_TRUE(MenuContainerPlace(m_driver, 0x38, &x, &y));
    Save("record_code");
    ASSERT_NO_FATAL_FAILURE(ClickOn(DIALOG_CODE_CLOSE_EX));

    const std::string nameCode = kNameCode;
    ASSERT_NO_FATAL_FAILURE(rename(std::u16string(nameCode.begin(), nameCode.end())));
    data = Data();
    EXPECT_EQ(data.m_bDeveloperCode, 1);
    EXPECT_EQ(data.m_bDeveloperAtStart, 1);
    EXPECT_EQ(std::u16string(data.m_aszProfileNames[0]), std::u16string(nameCode.begin(), nameCode.end()));
}

class DeveloperEntriesRun : public MenuEntriesRun
{
protected:
    DeveloperEntriesRun() : MenuEntriesRun(true) {}

    // In play, the finish key, the ending read and closed: the score offer of the title follows.
    void Finish()
    {
        ASSERT_NO_FATAL_FAILURE(FinishWithTheDeveloperKey(m_driver));
        ASSERT_NO_FATAL_FAILURE(ClickOn(DIALOG_CODE_CLOSE_EX));
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
        ASSERT_EQ(Page(), MENU_PAGE_OFFER_SCORES);
    }
};

TEST_F(DeveloperEntriesRun, TwoFinishedGamesHaveTheirScoresSentTogether)
{
    ASSERT_NO_FATAL_FAILURE(Register());
    ASSERT_EQ(Page(), MENU_PAGE_MAIN);
    // The service's scores file may hold earlier runs' scores: its lines from now on count.
    const auto lines = [this]
    {
        std::vector<std::string> read;
        std::istringstream scores(m_server.Scores());
        for (std::string line; std::getline(scores, line);)
            read.push_back(line);
        return read;
    };
    const size_t before = lines().size();

    // A normal game finished, its offer declined; then a timed one finished and the offer taken.
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(m_driver, MENU_ID_NEW_GAME));
    ASSERT_NO_FATAL_FAILURE(Finish());
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_DECLINE));
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);
    ASSERT_NO_FATAL_FAILURE(PlayFromMainMenu(m_driver, MENU_ID_NEW_TIMED_GAME));
    ASSERT_NO_FATAL_FAILURE(Finish());
    Save("offer_two_scores");
    ASSERT_NO_FATAL_FAILURE(ClickOn(MENU_ID_ACCEPT, 1));
    EXPECT_EQ(Page(), MENU_PAGE_SENDING_SCORES);
    for (int i = 0; i < 30 && Page() == MENU_PAGE_SENDING_SCORES; ++i)
        ASSERT_TRUE(m_driver.RunFrames(1));
    EXPECT_EQ(Page(), MENU_PAGE_SCORES_SENT);
    const HiddenObjectsGameData data = Data();
    EXPECT_EQ(data.m_aProfiles[PLAY_MODE_NORMAL * 3].m_bSent, 1);
    EXPECT_EQ(data.m_aProfiles[PLAY_MODE_TIMED * 3].m_bSent, 1);
    // The service took one score of each mode.
    const std::vector<std::string> after = lines();
    ASSERT_EQ(after.size(), before + 2);
    EXPECT_NE(after[before].find("mode1=story"), std::string::npos) << after[before];
    EXPECT_NE(after[before + 1].find("mode1=timeattack"), std::string::npos) << after[before + 1];
    Save("two_scores_sent");
}
} // namespace
