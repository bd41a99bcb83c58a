// A game closed while the first level's message is up: continued, the same message is up again with its
// text, and once read on it does not come a second time.
#include "game/menus/menu_item.h"
#include "game/widgets/popup_text.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The message of the in-game pop-up (-1 without one) and its text.
struct MessageUp
{
    int32_t id = -1;
    std::u16string text;
    std::u16string expected;
};

MessageUp IngameMessage(CGameDriver& driver)
{
    MessageUp up;
    driver.Do(
        [&up](CHiddenObjectsWorld* world)
        {
            const auto* popup = dynamic_cast<const CPopupText*>(world->m_pPopupIngame);
            ASSERT_NE(popup, nullptr);
            up.id = popup->GetMessageId();
            if (popup->m_szText != nullptr)
                up.text = popup->m_szText;
            if (up.id >= 0)
                up.expected = world->GameString(up.id);
        });
    return up;
}
} // namespace

TEST(MessageResumeRun, AMessageUpWhenTheGameClosedIsUpAgainWhenItGoesOn)
{
    const std::string out = TestOutputFolder("message_resume");
    const TempDir kept;
    const std::string savedGames = kept.File("save");
    MessageUp closed;
    {
        CGameDriver driver;
        ASSERT_TRUE(driver.Start());
        ASSERT_TRUE(driver.RunToMainMenu());
        ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_PLAY));
        ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_NEW_GAME));
        // The level's opening read on; the player closes the game on the message that follows it.
        ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_LEVEL_MESSAGE, 600)) << "state " << driver.State();
        ASSERT_TRUE(driver.RunUntilFaded(100));
        closed = IngameMessage(driver);
        ASSERT_NE(closed.id, -1);
        ASSERT_TRUE(driver.RunFrames(40));
        EXPECT_TRUE(driver.SaveFrame(out + "closed_on_the_message.png"));
        EXPECT_EQ(driver.Quit(), 0);
        driver.KeepSaves(savedGames);
    }

    CGameDriver again;
    again.UseSaves(savedGames);
    ASSERT_TRUE(again.Start());
    ASSERT_TRUE(again.RunToMainMenu());
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(again, MENU_ID_PLAY));
    ASSERT_NO_FATAL_FAILURE(ClickMenuItem(again, MENU_ID_CONTINUE_GAME));
    ASSERT_TRUE(again.RunUntil(GAME_STATE_LEVEL_MESSAGE, 300)) << "state " << again.State();
    ASSERT_TRUE(again.RunUntilFaded(100));
    const MessageUp continued = IngameMessage(again);
    EXPECT_EQ(continued.id, closed.id);
    EXPECT_FALSE(continued.text.empty());
    EXPECT_EQ(continued.text, continued.expected);
    ASSERT_TRUE(again.RunFrames(40));
    EXPECT_TRUE(again.SaveFrame(out + "continued_on_the_message.png"));

    // Read on, the message is gone for good.
    again.Key(VK_RETURN);
    ASSERT_TRUE(again.ReadOnUntil(GAME_STATE_PLAYING, 300)) << "state " << again.State();
    EXPECT_NE(IngameMessage(again).id, closed.id);
    EXPECT_EQ(again.Quit(), 0);
}
