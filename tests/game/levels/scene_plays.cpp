/*
 * Test steps that play a hidden-object scene by clicking through the driver and reading the scene
 * back to learn where to click next. The search loop reads the state afresh around each find,
 * since one find can end the step. The quiz takes two stages in a fixed order: choosing leaves the
 * dialog open, then confirming clicks the button that applies the choice.
 */
#include "tests/game/levels/scene_plays.h"

#include "game/levels/hidden_objects_scene.h"
#include "game/menus/menus.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
constexpr uint32_t NAV_BUTTON_NEXT = 2; // 997 in the dialog's list of navigation buttons
} // namespace

int PlaySearchSteps(CGameDriver& driver, const std::string& out, const std::function<void(int)>& beforeFind)
{
    int steps = 0;
    for (int guard = 0; guard < 40 && ViewScene(driver).state < 4; ++guard)
    {
        const uint32_t state = ViewScene(driver).state;
        if (!out.empty())
        {
            EXPECT_TRUE(driver.SaveFrame(out + "scene_step_" + std::to_string(steps) + ".png"));
        }
        if (beforeFind)
            beforeFind(steps);
        const std::vector<ScreenPoint> targets = FindableParts(driver);
        EXPECT_FALSE(targets.empty()) << "state " << state;
        // EXPECT only records the failure and runs on, so the loop has to leave here before
        // front() is called on an empty list.
        if (targets.empty())
            break;
        // One object of the step at a time: a find may bring others along.
        driver.Click(targets.front().x, targets.front().y);
        if (!driver.RunFrames(1))
            break;
        // A found entry leaves the toolbar's list through its highlight and fade first.
        for (int i = 0; i < 200 && ViewScene(driver).state == state && FindableParts(driver).empty(); ++i)
            if (!driver.RunFrames(1))
                break;
        if (!driver.RunToPlaying(200))
            break;
        // Several finds in one state count as one step, so their pictures share one file name.
        if (ViewScene(driver).state != state)
            ++steps;
    }
    return steps;
}

void ChooseQuizAnswer(CGameDriver& driver, bool right)
{
    ScreenPoint target{0, 0};
    bool found = false;
    driver.Do([&](CHiddenObjectsWorld* world) { found = QuizAnswerPlace(world, right, &target); });
    ASSERT_TRUE(found) << (right ? "no right answer" : "no wrong answer");
    driver.Click(target.x, target.y);
    ASSERT_TRUE(driver.RunFrames(2));
    driver.Click(target.x, target.y);
    ASSERT_TRUE(driver.RunFrames(2));
    uint8_t open = 0;
    driver.Do([&open](CHiddenObjectsWorld* world)
              { open = HiddenObjectsSceneOf(world->CurrentLevel())->m_bQuizzOpen; });
    ASSERT_EQ(open, 1) << "a click applied the answer";
}

void ConfirmQuizAnswer(CGameDriver& driver)
{
    const auto next = [](CMenus* menus) { return menus->m_aNavButtons[NAV_BUTTON_NEXT].m_pContainer; };
    ScreenPoint button{0, 0};
    ASSERT_TRUE(MenuPlace(driver, next, &button.x, &button.y));
    driver.Click(button.x, button.y);
    ASSERT_TRUE(driver.RunFrames(2));
}

void AnswerQuizz(CGameDriver& driver, bool right)
{
    // A fatal failure returns only from ChooseQuizAnswer, so this check keeps the confirming click
    // from following a failed choice.
    ASSERT_NO_FATAL_FAILURE(ChooseQuizAnswer(driver, right));
    ConfirmQuizAnswer(driver);
}
