// The cellar's lamp in the dark as a player meets it: lit by a touch, it goes out a while after the
// touch, a touch while it fades lights it again at the new place, a drag carries it along, and left
// alone it goes out to the dark.
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/flashlight.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/playthrough_levels.h"
#include "tests/game/playthrough_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t kCellarLevel = 7;

struct Light
{
    FlashlightState state = FLASHLIGHT_OFF;
    float progress = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
};

Light ReadLight(CGameDriver& driver)
{
    Light light;
    driver.Do(
        [&light](CHiddenObjectsWorld* world)
        {
            const CFlashlight* lamp = world->m_pFlashlight;
            light = {lamp->m_nState, lamp->m_fProgress, lamp->m_vLightPosition[0], lamp->m_vLightPosition[1]};
        });
    return light;
}

// Frames until the lamp is in the state (at most limit), the cellar's messages read on the way.
bool RunUntilLight(CGameDriver& driver, FlashlightState state, int limit)
{
    for (int i = 0; i < limit; ++i)
    {
        if (ReadLight(driver).state == state)
            return true;
        if (driver.State() != GAME_STATE_PLAYING)
            driver.ReadOn();
        if (!driver.RunFrames(1))
            return false;
    }
    return ReadLight(driver).state == state;
}

TEST(FlashlightRun, TheLampGoesOutAfterATouchIsLitAgainByATouchWhileItFadesAndFollowsADrag)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    CPlaythroughRun run(driver, TestOutputFolder("flashlight"), "cellar_");
    ASSERT_NO_FATAL_FAILURE(StartNewGame(run, false));
    driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->SelectLevel(kCellarLevel), RESULT_OK); });
    ASSERT_TRUE(run.Until(GAME_STATE_LEVEL_LOADING, 20));
    ASSERT_TRUE(run.ToPlay(300));
    // The lantern and the candle found in the light, then the dark.
    ASSERT_TRUE(PlayScene(run, kCellarLevel, true));
    ASSERT_TRUE(run.ToPlay(300));
    bool dark = false;
    driver.Do(
        [&dark](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = HiddenObjectsSceneOf(world->CurrentLevel());
            dark = scene != nullptr && scene->InFlashlightStep();
        });
    ASSERT_TRUE(dark);

    driver.Click(600.0f, 160.0f);
    ASSERT_TRUE(RunUntilLight(driver, FLASHLIGHT_SHOWN, 60));
    // No touch for a while: the lamp fades.
    ASSERT_TRUE(RunUntilLight(driver, FLASHLIGHT_FADING_OUT, 300));
    Light fading = ReadLight(driver);
    for (int i = 0; i < 100 && fading.state == FLASHLIGHT_FADING_OUT && fading.progress > 0.6f; ++i)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        fading = ReadLight(driver);
    }
    ASSERT_EQ(fading.state, FLASHLIGHT_FADING_OUT);
    EXPECT_GT(fading.progress, 0.0f);
    EXPECT_LE(fading.progress, 0.6f);
    EXPECT_FLOAT_EQ(fading.x, 600.0f);
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("flashlight") + "lamp_fading.png"));

    // A touch elsewhere while it fades: it brightens again from where it was, there.
    driver.Click(320.0f, 420.0f);
    ASSERT_TRUE(driver.RunFrames(1));
    const Light again = ReadLight(driver);
    EXPECT_EQ(again.state, FLASHLIGHT_FADING_IN);
    EXPECT_GT(again.progress, fading.progress);
    EXPECT_FLOAT_EQ(again.x, 320.0f);
    EXPECT_FLOAT_EQ(again.y, 420.0f);
    ASSERT_TRUE(RunUntilLight(driver, FLASHLIGHT_SHOWN, 60));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("flashlight") + "lamp_lit_again.png"));

    // Dragged across the dark, the light follows the pointer and stays where it is let go.
    driver.Press(320.0f, 420.0f);
    ASSERT_TRUE(driver.RunFrames(1));
    driver.Release(700.0f, 300.0f);
    ASSERT_TRUE(driver.RunFrames(1));
    const Light dragged = ReadLight(driver);
    EXPECT_FLOAT_EQ(dragged.x, 700.0f);
    EXPECT_FLOAT_EQ(dragged.y, 300.0f);
    EXPECT_NE(dragged.state, FLASHLIGHT_OFF);
    ASSERT_TRUE(driver.RunFrames(5));
    EXPECT_EQ(ReadLight(driver).x, 700.0f);

    // Left alone, it goes out.
    ASSERT_TRUE(RunUntilLight(driver, FLASHLIGHT_OFF, 600));
    EXPECT_EQ(ReadLight(driver).progress, 0.0f);
    ASSERT_TRUE(driver.RunFrames(2));
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("flashlight") + "lamp_out.png"));
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
