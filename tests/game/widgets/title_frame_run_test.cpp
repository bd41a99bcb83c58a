// The title screen's gilt frame as a player sees it: drawn over the layers, it stays where it is while
// the layers zoom in behind it and then stand in the main menu.
#include "game/widgets/screen_layered_menu.h"
#include "game/world/hidden_objects_world.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Points on the frame's gold band at the middle of the top and bottom edges and of the left edge, and a
// point of the picture inside.
constexpr int kBand[3][2] = {{512, 4}, {512, 763}, {4, 384}};
constexpr int kInside[2] = {300, 200};

bool Gold(const std::array<uint8_t, 3>& pixel)
{
    // The band's gold and its bright line: red over green over blue, far apart.
    return pixel[0] > 180 && pixel[0] > pixel[1] && pixel[1] > pixel[2] + 50;
}

TEST(TitleFrameRun, TheFrameStaysStillWhileTheLayersZoomInBehindIt)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    for (int i = 0; i < 400 && driver.State() != GAME_STATE_TITLE_ZOOM_IN; ++i)
    {
        if (driver.State() >= GAME_STATE_LOGO_1 && driver.State() <= GAME_STATE_LOGO_4)
            driver.Click(512.0f, 384.0f);
        ASSERT_TRUE(driver.RunFrames(1));
    }
    ASSERT_EQ(driver.State(), GAME_STATE_TITLE_ZOOM_IN);
    ASSERT_TRUE(driver.RunFrames(30));
    ASSERT_EQ(driver.State(), GAME_STATE_TITLE_ZOOM_IN);
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            ASSERT_NE(world->m_pCurrentScreen, nullptr);
            // The record names one plain part after the three layers.
            EXPECT_EQ(world->m_pCurrentScreen->m_aParts, (std::vector<uint32_t>{3}));
        });
    const CGameDriver::Frame zooming = driver.ReadFrame();
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("title_frame") + "zooming_in.png"));

    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.RunUntilFaded(100));
    const CGameDriver::Frame menu = driver.ReadFrame();
    EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("title_frame") + "main_menu.png"));

    for (const auto& at : kBand)
    {
        SCOPED_TRACE(testing::Message() << at[0] << ", " << at[1]);
        const auto before = zooming.At(at[0], at[1]), after = menu.At(at[0], at[1]);
        ASSERT_TRUE(before.has_value() && after.has_value());
        EXPECT_TRUE(Gold(*before));
        EXPECT_TRUE(Gold(*after));
    }
    // Behind it the picture has grown: the layers moved, the frame did not.
    const auto before = zooming.At(kInside[0], kInside[1]), after = menu.At(kInside[0], kInside[1]);
    ASSERT_TRUE(before.has_value() && after.has_value());
    int difference = 0;
    for (int c = 0; c < 3; ++c)
        difference += std::abs(int((*before)[c]) - int((*after)[c]));
    EXPECT_GT(difference, 0);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
