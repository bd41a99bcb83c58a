// The cellar's dark search played as a player plays it: the lantern and the candle found in the light,
// then a hint spent in the dark brings the lamp to the object it points at, and the lever beside the arch,
// on no list, is pulled without a burst, says its word and opens the way up to the clock tower with
// objects still to find. Checked by the game's state; pictures of each are saved.
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/flashlight.h"
#include "game/widgets/hint.h"
#include "game/widgets/particules.h"
#include "game/widgets/popup_text.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{
constexpr int32_t CELLAR = 7, CLOCK_TOWER = 8;
constexpr uint32_t LEVER_PART = 23;
constexpr int32_t LEVER_TEXT = 183;

class CellarRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_driver.PlayLevel(CELLAR));
        // The lantern and the candle, found where they are drawn; then the words and the lamp's page.
        for (int i = 0; i < 10 && !InTheDark(); ++i)
        {
            const std::vector<ScreenPoint> targets = FindableParts(m_driver);
            if (!targets.empty())
                m_driver.Click(targets.front().x, targets.front().y);
            ASSERT_TRUE(m_driver.RunFrames(30));
            ASSERT_TRUE(m_driver.RunToPlaying(400));
        }
        ASSERT_TRUE(InTheDark());
        ASSERT_TRUE(m_driver.RunToPlaying(400));
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    bool InTheDark()
    {
        bool dark = false;
        m_driver.Do(
            [&dark](CHiddenObjectsWorld* world)
            {
                CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
                dark = scene != nullptr && scene->InFlashlightStep();
            });
        return dark;
    }
    ScreenPoint Light()
    {
        ScreenPoint light{};
        m_driver.Do(
            [&light](CHiddenObjectsWorld* world) {
                light = {world->m_pFlashlight->m_vLightPosition[0],
                         world->m_pFlashlight->m_vLightPosition[1]};
            });
        return light;
    }
    void Save(const std::string& name)
    {
        EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder("cellar") + name + ".png")) << name;
    }

    CGameDriver m_driver;
};

TEST_F(CellarRun, AHintInTheDarkBringsTheLampToTheObject)
{
    ScreenPoint object{};
    ASSERT_NE(SpendHint(m_driver, &object), SCENE_NO_PART);
    const ScreenPoint light = Light();
    EXPECT_NEAR(light.x, object.x, 1.0f);
    EXPECT_NEAR(light.y, object.y, 1.0f);
    Save("lamp_on_the_hint");
}

TEST_F(CellarRun, TheLeverBesideTheArchOpensTheWayUpWithoutABurst)
{
    for (int i = 0; i < 100 && !m_driver.World()->m_pParticules->IsIdle(); ++i)
        ASSERT_TRUE(m_driver.RunFrames(1));
    ScreenPoint lever{};
    m_driver.Do(
        [&lever](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            EXPECT_NE(scene->m_pParts[LEVER_PART].m_nFlags & PART_UNLISTED, 0u);
            EXPECT_FALSE(scene->IsEntryShown(LEVER_PART));
            EXPECT_TRUE(world->m_pParticules->IsIdle());
            lever = SceneToScreen(world, scene->m_pParts[LEVER_PART].m_vCenter);
        });
    const uint32_t found = FoundParts(m_driver);
    m_driver.Click(lever.x, lever.y);
    ASSERT_TRUE(m_driver.RunFrames(2));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            EXPECT_EQ(scene->m_nTriggerPart, static_cast<int32_t>(LEVER_PART));
            EXPECT_TRUE(world->m_pParticules->IsIdle());
        });
    // The lamp, come to the lever with the press, lit up around it.
    ASSERT_TRUE(m_driver.RunFrames(8));
    Save("lever_pulled");
    EXPECT_EQ(FoundParts(m_driver), found + 1);

    int32_t said = -1;
    for (int i = 0; i < 200 && said == -1; ++i)
    {
        ASSERT_TRUE(m_driver.RunFrames(1));
        m_driver.Do(
            [&said](CHiddenObjectsWorld* world)
            {
                const auto* popup = dynamic_cast<const CPopupText*>(world->m_pPopupIngame);
                if (world->m_nGameState == GAME_STATE_LEVEL_MESSAGE && popup != nullptr)
                    said = popup->GetMessageId();
            });
    }
    EXPECT_EQ(said, LEVER_TEXT);
    // The words typed out in full.
    ASSERT_TRUE(m_driver.RunFrames(90));
    Save("lever_said");
    for (int i = 0; i < 600 && m_driver.Level() != CLOCK_TOWER; ++i)
    {
        m_driver.ReadOn();
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    ASSERT_EQ(m_driver.Level(), CLOCK_TOWER);
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    Save("up_in_the_tower");
}
} // namespace
