// The tutorial of a bonus game, opened from the pause page as a player asks for it: a bonus game is never
// kept, so it wins no hint, and its first page says what to do without the hint reward that the same page
// of the adventure promises.
#include "game/minigames/jigsaw_level.h"
#include "game/minigames/match3.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The pause page's tutorial item.
constexpr uint32_t kTutorialItem = 0x13;

struct BonusTutorialCase
{
    const char* name;
    int32_t level;
    uint32_t firstPage;
};

uint16_t HintRewardOf(CHiddenObjectsWorld* world, int32_t level)
{
    if (CMatch3* match3 = LevelOf<CMatch3>(world, level))
        return match3->CurrentKindParam()->m_tail.m_nHintReward;
    return LevelOf<CJigsaw>(world, level)->CurrentKindParam()->m_Tail.m_nHintReward;
}

TEST(BonusTutorialRun, TheFirstPageFromThePausePagePromisesNoHint)
{
    const BonusTutorialCase cases[] = {{"match3", 10, 38}, {"sliding_jigsaw", 9, 14}};
    for (const BonusTutorialCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        CGameDriver driver;
        ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartBonus(driver, c.level));
        // No tutorial comes by itself in a bonus game.
        EXPECT_EQ(driver.State(), GAME_STATE_PLAYING);

        ASSERT_NO_FATAL_FAILURE(ClickPauseButton(driver));
        ASSERT_NO_FATAL_FAILURE(ClickMenuContainer(driver, kTutorialItem));
        ASSERT_TRUE(driver.RunUntil(GAME_STATE_TUTORIAL, 30)) << "state " << driver.State();
        ASSERT_TRUE(driver.RunUntilFaded(100));
        ASSERT_TRUE(driver.RunFrames(1));

        // The page's text holds the reward's sentence after its page break; with no reward it is left out.
        driver.Do(
            [&c](CHiddenObjectsWorld* world)
            {
                EXPECT_EQ(world->GameData()->m_nTutorialPage, c.firstPage);
                EXPECT_EQ(HintRewardOf(world, c.level), 0u);
                const CLevel* level = LevelOf<CLevel>(world, c.level);
                EXPECT_NE(level->TutorialPopupText().find(level->TutorialPageBreak()), std::u16string::npos);
            });
        EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("bonus_tutorial") + c.name + "_page_" +
                                     std::to_string(c.firstPage) + ".png"));
        EXPECT_EQ(driver.Quit(), 0);
    }
}
} // namespace
