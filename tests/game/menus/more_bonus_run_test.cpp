// The more-bonus page as a player reaches it once the game is completed: each mini-game level starts from
// its picture for a replay, and the first page of its tutorial reads the sample's own text.
#include "engine3d/container.h"
#include "game/levels/level.h"
#include "game/menus/more_bonus_page.h"
#include "game/widgets/popup_text.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "present/strings_manager.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
// The tutorial pop-up's whole text and the page it lays out.
std::u16string TutorialText(CGameDriver& driver, std::u16string* page)
{
    std::u16string text;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            const CPopupText* popup = dynamic_cast<const CPopupText*>(world->m_pPopupTuto);
            if (popup != nullptr && popup->m_szText != nullptr)
                text = popup->m_szText;
            if (popup != nullptr && popup->m_szPage != nullptr)
                *page = popup->m_szPage;
        });
    return text;
}
} // namespace

TEST(MoreBonusRun, EachMiniGameStartsFromItsPictureWithItsTutorialText)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    // The bonus games are offered once a game was completed.
    driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_aProfiles[0].m_bCompleted = 1; });
    std::set<std::u16string> texts;
    for (int32_t level = 3; level <= 6; ++level)
    {
        SCOPED_TRACE(level);
        ASSERT_TRUE(driver.RunUntilFaded(100));
        ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_PLAY));
        ASSERT_NO_FATAL_FAILURE(ClickMenuItem(driver, MENU_ID_MORE_BONUS));
        ASSERT_TRUE(driver.RunUntil(GAME_STATE_MORE_BONUS, 100)) << "state " << driver.State();
        ASSERT_TRUE(driver.RunUntilFaded(100));
        float picture[3] = {};
        ASSERT_TRUE(CMiniGameRun::BonusPicture(driver, level, picture));
        driver.Click(picture[0], picture[1]);
        ASSERT_TRUE(driver.RunToPlaying(300)) << "state " << driver.State();
        EXPECT_EQ(driver.Level(), level);
        driver.Do([](CHiddenObjectsWorld* world)
                  { EXPECT_EQ(world->GameData()->m_nPlayMode, PLAY_MODE_BONUS); });
        ASSERT_TRUE(driver.RunUntilFaded(100));

        // The tutorial's first page: the kind's own text with its numbers filled in.
        driver.Do(
            [](CHiddenObjectsWorld* world)
            {
                CLevel* current = dynamic_cast<CLevel*>(world->CurrentLevel());
                ASSERT_NE(current, nullptr);
                world->ShowTutorial(current->GetTutorialIndex());
            });
        ASSERT_TRUE(driver.RunUntil(GAME_STATE_TUTORIAL, 10));
        ASSERT_TRUE(driver.RunFrames(1));
        std::u16string page;
        const std::u16string text = TutorialText(driver, &page);
        EXPECT_FALSE(text.empty());
        EXPECT_FALSE(page.empty());
        EXPECT_EQ(text.find(MISSING_STRING), std::u16string::npos);
        EXPECT_EQ(text.find(u"%d"), std::u16string::npos);
        EXPECT_NE(text.find_first_of(u"0123456789"), std::u16string::npos);
        EXPECT_TRUE(texts.insert(text).second) << "the same text as another level's";
        EXPECT_TRUE(
            driver.SaveFrame(testing::TempDir() + "more_bonus_tutorial_" + std::to_string(level) + ".png"));

        // Back to the title for the next picture.
        driver.Do([](CHiddenObjectsWorld* world) { world->QuitToTitle(); });
        ASSERT_TRUE(driver.RunToMainMenu());
    }
    EXPECT_EQ(driver.Quit(), 0);
}
