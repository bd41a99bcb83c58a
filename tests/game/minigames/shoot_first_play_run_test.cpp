// The attic's shooting gallery met by a first-time player: half a minute spent looking round after its
// tutorial loses nothing, and a slow shot who hits only one pest in two, each after it has shown for a
// second, reaches the first round's goal.
#include "game/minigames/shoot_level.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/gallery_run.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace
{
constexpr int kFramesPerSecond = 30;

CShoot* Shoot(CHiddenObjectsWorld* world)
{
    return LevelOf<CShoot>(world, GALLERY_LEVEL);
}

std::string Output(const std::string& name)
{
    return TestOutputFolder("shoot") + name;
}

TEST(ShootFirstPlayRun, HalfAMinuteWithoutAShotAfterTheTutorialLosesNothing)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, GALLERY_LEVEL));
    const int32_t fail = GalleryFailScore(driver);
    int32_t lowest = 0;
    for (int frame = 0; frame < 30 * kFramesPerSecond; ++frame)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        ASSERT_EQ(driver.State(), GAME_STATE_PLAYING) << "after " << frame / kFramesPerSecond << " s";
        lowest = std::min(lowest, GalleryScore(driver));
    }
    EXPECT_LT(lowest, 0) << "no pest got away";
    EXPECT_GT(lowest, fail);
    EXPECT_TRUE(driver.SaveFrame(Output("shoot_first_half_minute.png")));
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(ShootFirstPlayRun, ASlowShotWhoHitsOnePestInTwoReachesTheFirstRoundsGoal)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, GALLERY_LEVEL));
    const int32_t fail = GalleryFailScore(driver);
    // Each pest is seen once it is fully shown; every other one seen is shot a second later.
    // The slots that show a pest, each with the pest's number in the order seen.
    std::map<uint32_t, uint32_t> seen;
    uint32_t count = 0;
    int32_t lowest = 0;
    uint32_t param = 0;
    int frame = 0;
    for (; frame < 5 * 60 * kFramesPerSecond && param == 0; ++frame)
    {
        ScreenPoint target{};
        bool aim = false;
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                CShoot* shoot = Shoot(world);
                param = shoot->m_nCurrentParam;
                if (world->m_nGameState != GAME_STATE_PLAYING)
                    return;
                const ShootRules& rules = shoot->CurrentKindParam()->m_Tail.m_Rules;
                for (uint32_t s = 0; s < shoot->m_Gallery.m_aSlots.size(); ++s)
                {
                    const ShootSlot& slot = shoot->m_Gallery.m_aSlots[s];
                    if (slot.m_nTarget == SHOOT_SLOT_EMPTY || slot.m_nPhase != SHOOT_SLOT_SHOWN)
                    {
                        seen.erase(s);
                        continue;
                    }
                    if (seen.emplace(s, count).second)
                        ++count;
                    // Shown for a second and one of every two: aimed at.
                    const float shownFor = (1.0f - slot.m_fProgress) * static_cast<float>(slot.m_nShownTime);
                    if (seen[s] % 2 == 1 && shownFor >= 1.0f && !aim)
                    {
                        float centre[3];
                        shoot->m_Gallery.SlotCentre(rules, s, centre);
                        const float* m = world->GameData()->m_mCamera;
                        target = {centre[0] * m[0] + centre[1] * m[4] + m[12],
                                  centre[0] * m[1] + centre[1] * m[5] + m[13]};
                        aim = true;
                    }
                }
            });
        if (aim)
            driver.Click(target.x, target.y);
        else
            driver.ReadOn();
        ASSERT_TRUE(driver.RunFrames(1));
        lowest = std::min(lowest, GalleryScore(driver));
    }
    EXPECT_EQ(param, 1u) << "the first round not won in " << frame / kFramesPerSecond << " s";
    EXPECT_GT(lowest, fail);
    EXPECT_TRUE(driver.SaveFrame(Output("shoot_first_round_won.png")));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
