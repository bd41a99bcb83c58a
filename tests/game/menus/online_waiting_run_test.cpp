// A scripted run that closes the waiting pages of the score service before the request goes out, with
// the service running on 127.0.0.1; a picture of each page is saved.
#include "game/menus/menus.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/message_queue.h"
#include "platform/win32/user_types.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/scoring_server.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
class OnlineWaitingRun : public testing::Test
{
protected:
    void SetUp() override
    {
        // Online scores on.
        m_driver.SetStartFlags(false, true, true, true);
        ASSERT_TRUE(m_server.Running());
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        UseScoreServer(m_driver, m_server.Url("/scores"));
        m_driver.Do([](CHiddenObjectsWorld* world) { world->SetMenuPage(MENU_PAGE_MAIN); });
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
    }

    MenuPage Page() { return CurrentMenuPage(m_driver); }

    void Save(const std::string& name)
    {
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
        ASSERT_TRUE(m_driver.RunFrames(1));
        const std::string path = TestOutputFolder("online_waiting") + name + ".png";
        EXPECT_TRUE(m_driver.SaveFrame(path)) << path;
    }

    void Enter(const std::u16string& text)
    {
        for (char16_t c : text)
        {
            PostMessageW(m_driver.Window(), WM_CHAR, c, 1);
            ASSERT_TRUE(m_driver.RunFrames(1));
        }
        m_driver.Key(VK_RETURN);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }

    // From the main page, the account's three entries typed; the waiting page shows.
    void StartRegistering()
    {
        ClickMenuContainer(m_driver, 3);
        ASSERT_EQ(Page(), MENU_PAGE_OFFER_ACCOUNT);
        ClickMenuContainer(m_driver, 0x42);
        ASSERT_EQ(Page(), MENU_PAGE_LOGIN);
        Enter(u"lin5");
        Enter(u"pw77");
        Enter(u"lin@example.org");
        ASSERT_EQ(Page(), MENU_PAGE_SENDING_ACCOUNT);
    }

    // A finished, unsent game of the first profile with a registered account; from the main page the
    // offer to send is accepted and the waiting page shows.
    void StartSending()
    {
        m_driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                HiddenObjectsGameData* data = world->GameData();
                ProfileData& record = data->m_aProfiles[0];
                record.m_bStarted = 1;
                record.m_bFinished = 1;
                record.m_bSent = 0;
                record.m_PlayTime = PlayTime{30.0f, 7, 0};
                world->SetMenuPage(MENU_PAGE_MAIN);
            });
        ASSERT_TRUE(m_driver.RunUntilFaded(100));
        ClickMenuContainer(m_driver, 3);
        ASSERT_EQ(Page(), MENU_PAGE_ACCOUNT);
        ClickMenuContainer(m_driver, 0x16);
        ASSERT_EQ(Page(), MENU_PAGE_OFFER_SCORES);
        // Only the click's frame: the sending waits for the page's cross-fade.
        PressNow(0x42);
        ASSERT_EQ(Page(), MENU_PAGE_SENDING_SCORES);
    }

    // A click on the container and the one frame that takes it.
    void PressNow(uint32_t id)
    {
        float x = 0.0f, y = 0.0f;
        ASSERT_TRUE(MenuContainerPlace(m_driver, id, &x, &y)) << "no container " << id;
        m_driver.Click(x, y);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }

    int SentFlag()
    {
        int sent = -1;
        m_driver.Do([&sent](CHiddenObjectsWorld* world)
                    { sent = world->GameData()->m_aProfiles[0].m_bSent; });
        return sent;
    }

    ScoreServerProcess m_server{"KVA", testing::TempDir()};
    CGameDriver m_driver;
};

// Closed while it waits, the account is not sent: no account is made and the main page stays; a later
// try goes through.
TEST_F(OnlineWaitingRun, ClosingTheAccountWaitSendsNothing)
{
    StartRegistering();
    ClickMenuContainer(m_driver, DIALOG_CODE_CLOSE_EX, 1);
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);
    ASSERT_TRUE(m_driver.RunFrames(8));
    EXPECT_EQ(Page(), MENU_PAGE_MAIN);
    Save("01_account_wait_closed");
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_bRegistered, 0); });

    StartRegistering();
    ASSERT_TRUE(m_driver.RunFrames(8));
    EXPECT_EQ(Page(), MENU_PAGE_USER_ACCEPTED_1);
    Save("02_account_made_after");
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_bRegistered, 1); });
    EXPECT_EQ(m_driver.Quit(), 0);
}

// Closing the scores' waiting page does not stop the sending under way: its answer brings the result
// page and the record is marked sent.
TEST_F(OnlineWaitingRun, ClosingTheScoresWaitStillSendsThem)
{
    StartRegistering();
    ASSERT_TRUE(m_driver.RunFrames(8));
    ASSERT_EQ(Page(), MENU_PAGE_USER_ACCEPTED_1);

    StartSending();
    PressNow(DIALOG_CODE_CLOSE_EX);
    Save("03_scores_sent_after_closing");
    EXPECT_EQ(Page(), MENU_PAGE_SCORES_SENT);
    EXPECT_EQ(SentFlag(), 1);
    EXPECT_NE(m_server.Scores().find("login=lin5"), std::string::npos);
    EXPECT_EQ(m_driver.Quit(), 0);
}
} // namespace
