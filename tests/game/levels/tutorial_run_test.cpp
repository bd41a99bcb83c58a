// The rules tutorial of the first scene as a player meets it: opened by the level's first frame of play,
// its pages turned with the navigation buttons, closed once and marked seen.
#include "game/saves/profile_data.h"
#include "game/widgets/dialog_code.h"
#include "game/widgets/popup_text.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/game/world_fixture.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
uint32_t Page(CGameDriver& driver)
{
    uint32_t page = 0;
    driver.Do([&page](CHiddenObjectsWorld* world) { page = world->GameData()->m_nTutorialPage; });
    return page;
}

std::u16string TutorialText(CGameDriver& driver)
{
    std::u16string text;
    driver.Do(
        [&text](CHiddenObjectsWorld* world)
        {
            const auto* popup = dynamic_cast<CPopupText*>(world->m_pPopupTuto);
            if (popup != nullptr && popup->m_szText != nullptr)
                text = popup->m_szText;
        });
    return text;
}

// Next clicked until the tutorial shows another page (each click first ends the page's typing).
bool NextPage(CGameDriver& driver)
{
    const uint32_t page = Page(driver);
    for (int i = 0; i < 6 && Page(driver) == page; ++i)
    {
        CMiniGameRun::ClickNavButton(driver, DIALOG_CODE_NEXT_EX);
        if (testing::Test::HasFatalFailure())
            return false;
    }
    return Page(driver) != page;
}
} // namespace

TEST(TutorialRun, TheRulesArePagedWithTheButtonsAndSeenOnceClosed)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(BeginNewGame(driver));
    // The level's intro and messages are read on; its first frame of play opens the rules.
    for (int i = 0; i < 300 && driver.State() != GAME_STATE_TUTORIAL; ++i)
    {
        driver.ReadOn();
        ASSERT_TRUE(driver.RunFrames(1));
    }
    ASSERT_EQ(driver.State(), GAME_STATE_TUTORIAL);
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_TRUE(driver.RunFrames(40));
    EXPECT_EQ(Page(driver), 1u);
    const std::u16string first = TutorialText(driver);
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first.find(u"MISSING"), std::u16string::npos);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder() + "tutorial_rules_first.png"));
    EXPECT_FALSE(CMiniGameRun::IsNavButtonShown(driver, DIALOG_CODE_PREVIOUS));
    EXPECT_TRUE(CMiniGameRun::IsNavButtonShown(driver, DIALOG_CODE_CLOSE));

    // Next turns to the second page and previous back to the first.
    ASSERT_TRUE(NextPage(driver));
    EXPECT_EQ(Page(driver), 2u);
    EXPECT_NE(TutorialText(driver), first);
    ASSERT_TRUE(driver.RunFrames(2));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder() + "tutorial_rules_second.png"));
    ASSERT_TRUE(CMiniGameRun::IsNavButtonShown(driver, DIALOG_CODE_PREVIOUS));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(driver, DIALOG_CODE_PREVIOUS));
    EXPECT_EQ(Page(driver), 1u);
    EXPECT_EQ(TutorialText(driver), first);

    // Closed, the rules are seen: play goes on and they do not open again.
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickNavButton(driver, DIALOG_CODE_CLOSE));
    ASSERT_TRUE(driver.RunFrames(30));
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->CurrentRecord()->m_abTutorial[0], 1); });
    EXPECT_EQ(driver.Quit(), 0);
}

// The cellar's lamp tutorial, one page shown when its dark step starts: closed with Return, the page
// number steps past it and the closing frames show the dark room, not the next page's buttons.
TEST(TutorialRun, TheLampsPageClosesOverTheDarkRoom)
{
    constexpr int32_t kCellar = 7;
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(BeginNewGame(driver));
    ASSERT_TRUE(driver.RunToPlaying(300));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->CurrentRecord()->m_abTutorial[0] = 1;
            EXPECT_EQ(world->SelectLevel(kCellar), RESULT_OK);
        });
    ASSERT_TRUE(driver.RunToPlaying(400));
    ASSERT_EQ(driver.Level(), kCellar);
    // The lit step solved, the dark one opens the lamp's page (after the words of the two steps).
    driver.Do([](CHiddenObjectsWorld* world) { world->DebugSkip(); });
    ASSERT_TRUE(driver.ReadOnUntil(GAME_STATE_TUTORIAL, 400));
    EXPECT_EQ(Page(driver), 4u);
    ASSERT_TRUE(driver.RunUntilFaded(100));
    ASSERT_TRUE(driver.RunFrames(40));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder() + "tutorial_lamp.png"));

    // The next page's objective button would stand at a quarter of the width, a sixth of the height down.
    const auto buttonShown = [&driver]
    {
        const CGameDriver::Frame frame = driver.ReadFrame();
        const auto pixel = frame.At(frame.width / 4, frame.height / 6);
        return !pixel || (*pixel)[2] > 80;
    };
    ASSERT_TRUE(driver.ReadOn());
    int closing = 0;
    for (int i = 0; i < 60 && driver.State() == GAME_STATE_TUTORIAL; ++i, ++closing)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        EXPECT_FALSE(buttonShown()) << "closing frame " << i;
        EXPECT_EQ(Page(driver), 5u);
    }
    EXPECT_GT(closing, 0);
    ASSERT_TRUE(driver.RunFrames(2));
    EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);
    EXPECT_FALSE(buttonShown());
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->CurrentRecord()->m_abTutorial[2], 1); });
    EXPECT_EQ(driver.Quit(), 0);
}
