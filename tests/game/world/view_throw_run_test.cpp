// A zoomed-in view thrown by a drag, as a player pans the first scene: a drag across both axes goes on
// moving the view after the release, slower each frame, while a drag along one axis stops with the release.
#include "game/world/hidden_objects_world.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace
{
std::array<float, 2> Camera(CGameDriver& driver)
{
    std::array<float, 2> camera = {};
    driver.Do([&camera](CHiddenObjectsWorld* world) { camera = {world->m_vCamera[0], world->m_vCamera[1]}; });
    return camera;
}

// A drag of the pointer through steps of (dx, dy), released one step further on.
void Drag(CGameDriver& driver, float dx, float dy, int steps)
{
    const float x0 = 512.0f, y0 = 384.0f;
    driver.Press(x0, y0);
    ASSERT_TRUE(driver.RunFrames(1));
    for (int step = 1; step <= steps; ++step)
    {
        driver.Move(x0 + dx * static_cast<float>(step), y0 + dy * static_cast<float>(step), true);
        ASSERT_TRUE(driver.RunFrames(1));
    }
    driver.Release(x0 + dx * static_cast<float>(steps + 1), y0 + dy * static_cast<float>(steps + 1));
    ASSERT_TRUE(driver.RunFrames(1));
}

TEST(ViewThrowRun, OnlyADragAcrossBothAxesThrowsTheView)
{
    CGameDriver driver;
    ASSERT_TRUE(driver.Start());
    ASSERT_TRUE(driver.RunToMainMenu());
    ASSERT_TRUE(driver.PlayLevel(0));
    for (int notch = 0; notch < 10; ++notch)
    {
        driver.Wheel(1, 512.0f, 384.0f);
        ASSERT_TRUE(driver.RunFrames(20));
    }
    // Short steps throw nothing: they take the zoomed view to its top right corner, from where the throws
    // below have room.
    ASSERT_NO_FATAL_FAILURE(Drag(driver, 20.0f, -15.0f, 10));
    ASSERT_TRUE(driver.RunFrames(30));

    struct Throw
    {
        const char* name;
        float dx, dy;
        bool goesOn;
    };
    for (const Throw& drag : {Throw{"diagonal", -26.0f, 20.0f, true}, Throw{"sideways", 36.0f, 0.0f, false}})
    {
        SCOPED_TRACE(drag.name);
        ASSERT_NO_FATAL_FAILURE(Drag(driver, drag.dx, drag.dy, 4));
        std::array<float, 2> last = Camera(driver);
        float firstStep = 0.0f, lastStep = 0.0f;
        for (int frame = 0; frame < 3; ++frame)
        {
            ASSERT_TRUE(driver.RunFrames(1));
            const std::array<float, 2> now = Camera(driver);
            if (drag.goesOn)
            {
                // Both axes move on, the way the drag went.
                EXPECT_LT(now[0], last[0]) << frame;
                EXPECT_GT(now[1], last[1]) << frame;
            }
            else
            {
                EXPECT_EQ(now, last) << frame;
            }
            lastStep = std::hypot(now[0] - last[0], now[1] - last[1]);
            if (frame == 0)
                firstStep = lastStep;
            last = now;
        }
        if (drag.goesOn)
        {
            EXPECT_LT(lastStep, firstStep);
        }
        EXPECT_TRUE(driver.SaveFrame(TestOutputFolder("view_throw") + drag.name + ".png"));
        ASSERT_TRUE(driver.RunFrames(60));
    }
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
