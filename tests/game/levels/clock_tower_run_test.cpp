// The clock tower played as a player meets it: the view opens at the top with the menu bar, whose hint
// charges and points at an object; a drag looks around the other way, held inside the picture; the
// ladder before the eyes stays where it is drawn as the view zooms and takes the clicks meant for what
// lies behind its rails.
#include "engine3d/object.h"
#include "engine3d/texture.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/hint.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/world_camera_limits.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
constexpr int32_t CLOCK_TOWER = 8;
// The alarm clock, listed in the band from the start, stands partly behind the ladder.
constexpr uint32_t ALARM_PART = 2;
constexpr uint32_t LADDER_PART = 19;

CHiddenObjectsScene* Tower(CHiddenObjectsWorld* world)
{
    return HiddenObjectsSceneOf(world->CurrentLevel());
}

// Whether the ladder's picture is opaque under the screen point (its click mask has the texel).
bool LadderOpaqueAt(CHiddenObjectsScene* scene, float x, float y)
{
    float u = 0.0f, v = 0.0f;
    if (Failed(scene->HitTestPart(LADDER_PART, x, y, &u, &v)))
        return false;
    const C3DTexture* texture = scene->m_pSceneObject->GetTexture(LADDER_PART, 0);
    const std::vector<uint32_t>& mask = scene->m_sceneTail.m_aMasks.at(scene->m_pParts[LADDER_PART].m_nMask);
    const auto w = static_cast<uint32_t>(texture->GetWidth()),
               h = static_cast<uint32_t>(texture->GetHeight());
    const uint32_t column = std::min(w - 1, static_cast<uint32_t>(u * static_cast<float>(w)));
    const uint32_t row = std::min(h - 1, static_cast<uint32_t>(v * static_cast<float>(h)));
    const size_t i = static_cast<size_t>(h - row - 1) * w + column;
    return i / 32 < mask.size() && (mask[i / 32] >> (i % 32) & 1u) != 0;
}

class ClockTowerRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_driver.PlayLevel(CLOCK_TOWER));
        ASSERT_TRUE(m_driver.RunFrames(30));
        ASSERT_EQ(m_driver.Level(), CLOCK_TOWER);
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    void Save(const std::string& name)
    {
        EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder("clock_tower") + name + ".png")) << name;
    }
    // One notch of the wheel away from the player (zoom in), the pointer at the screen centre.
    void WheelIn()
    {
        m_driver.Wheel(1, 512.0f, 384.0f);
        ASSERT_TRUE(m_driver.RunFrames(20));
    }
    void MoveHeld(float x, float y)
    {
        m_driver.Move(x, y, true);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    // The view's left edge at the current zoom: the largest camera x.
    float LeftEdge()
    {
        float x = 0.0f;
        m_driver.Do([&x](CHiddenObjectsWorld* world)
                    { x = CameraLimitsAt(world->CurrentCameraFrame(), world->m_fZoom).m_fMaxX; });
        return x;
    }
    float CameraX()
    {
        float x = 0.0f;
        m_driver.Do([&x](CHiddenObjectsWorld* world) { x = world->m_vCamera[0]; });
        return x;
    }
    // The frame's pixel at the virtual point, as 0xRRGGBB.
    static uint32_t PixelAt(const CGameDriver::Frame& frame, float x, float y)
    {
        const float scale = static_cast<float>(frame.width) / 1024.0f;
        const auto pixel = frame.At(static_cast<int>(x * scale), static_cast<int>(y * scale));
        return pixel ? static_cast<uint32_t>((*pixel)[0]) << 16 | (*pixel)[1] << 8 | (*pixel)[2]
                     : 0xFFFFFFFFu;
    }

    CGameDriver m_driver;
};

TEST_F(ClockTowerRun, TheViewOpensAtTheTopWithTheMenuBarAndItsHintPointsAtAnObject)
{
    float before = 0.0f;
    m_driver.Do(
        [&before](CHiddenObjectsWorld* world)
        {
            CManagedObject3D* level = world->CurrentLevel();
            EXPECT_FALSE(level->IsMenuBarHidden());
            EXPECT_TRUE(level->StartsAtTop());
            const CameraLimits limits = CameraLimitsAt(world->CurrentCameraFrame(), world->FitZoom());
            EXPECT_FLOAT_EQ(world->m_vCamera[1], limits.m_fMaxY);
            const CHint* hint = world->Hint();
            ASSERT_NE(hint, nullptr);
            EXPECT_FALSE(level->IsHintPaused());
            EXPECT_FALSE(level->IsHintDisabled());
            before = hint->m_fCharge;
        });
    Save("at_the_top");
    ASSERT_TRUE(m_driver.RunFrames(60));
    m_driver.Do([before](CHiddenObjectsWorld* world) { EXPECT_GT(world->Hint()->m_fCharge, before); });

    // Charged, the dial shows the marker over one of the tower's objects.
    bool full = false;
    for (int i = 0; i < 1800 && !full; ++i)
    {
        ASSERT_TRUE(m_driver.RunFrames(1));
        m_driver.Do([&full](CHiddenObjectsWorld* world)
                    { full = world->Hint()->m_nTimerFrame == HINT_TIMER_FULL; });
    }
    ASSERT_TRUE(full);
    ClickHintDial(m_driver);
    ASSERT_TRUE(m_driver.RunFrames(20));
    m_driver.Do([](CHiddenObjectsWorld* world)
                { EXPECT_EQ(world->Hint()->m_nMarkerState, HINT_MARKER_SHOWN); });
    Save("hint_shown");
}

TEST_F(ClockTowerRun, ADragLooksAroundTheOtherWayAndStopsAtTheEdge)
{
    WheelIn();
    WheelIn();
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_GT(world->m_fZoom, world->FitZoom()); });
    const float start = CameraX(), edge = LeftEdge();
    ASSERT_LT(start, edge - 30.0f);
    m_driver.Press(600.0f, 300.0f);
    ASSERT_TRUE(m_driver.RunFrames(1));
    for (int step = 1; step <= 3; ++step)
        MoveHeld(600.0f - 10.0f * step, 300.0f);
    // The pointer went 30 units left: the view looks left, so the picture moves right.
    EXPECT_NEAR(CameraX(), start + 30.0f, 0.5f);
    Save("looked_left");
    // Far past the picture's edge, the view holds at it: no pull past the edge while held.
    for (int step = 1; step <= 6; ++step)
        MoveHeld(570.0f - 60.0f * step, 300.0f);
    EXPECT_FLOAT_EQ(CameraX(), edge);
    m_driver.Release(210.0f, 300.0f);
    ASSERT_TRUE(m_driver.RunFrames(10));
    EXPECT_FLOAT_EQ(CameraX(), edge);
}

TEST_F(ClockTowerRun, TheLadderStaysBeforeTheEyesAndTakesTheClicksBehindItsRails)
{
    // A point of the alarm clock behind a rail of the ladder.
    bool blocked = false;
    ScreenPoint rail{}, alarm{};
    m_driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = Tower(world);
            EXPECT_NE(scene->m_pParts[LADDER_PART].m_nFlags & PART_PINNED, 0u);
            EXPECT_EQ(scene->m_pParts[ALARM_PART].m_nFlags & PART_PINNED, 0u);
            ASSERT_TRUE(scene->IsEntryShown(ALARM_PART));
            alarm = SceneToScreen(world, scene->m_pParts[ALARM_PART].m_vCenter);
            for (float y = alarm.y - 18.0f; y <= alarm.y + 18.0f && !blocked; y += 2.0f)
                for (float x = alarm.x - 18.0f; x <= alarm.x + 18.0f && !blocked; x += 2.0f)
                    if (!Failed(scene->HitTestPart(ALARM_PART, x, y, nullptr, nullptr)) &&
                        LadderOpaqueAt(scene, x, y))
                    {
                        rail = {x, y};
                        blocked = true;
                    }
        });
    ASSERT_TRUE(blocked);
    const CGameDriver::Frame before = m_driver.ReadFrame();
    Save("ladder_before_the_alarm");

    m_driver.Click(rail.x, rail.y);
    ASSERT_TRUE(m_driver.RunFrames(3));
    m_driver.Do([](CHiddenObjectsWorld* world)
                { EXPECT_EQ(Tower(world)->m_pParts[ALARM_PART].m_nFlags & PART_FOUND, 0u); });

    // Zoomed in, the room grows behind the ladder; the ladder stays drawn where it was.
    WheelIn();
    WheelIn();
    const CGameDriver::Frame zoomed = m_driver.ReadFrame();
    Save("ladder_zoomed_behind");
    uint32_t changed = 0;
    const uint32_t railBefore = PixelAt(before, rail.x, rail.y), railAfter = PixelAt(zoomed, rail.x, rail.y);
    for (int k = 0; k < 3; ++k)
        changed +=
            std::abs(static_cast<int>((railBefore >> (8 * k) & 0xFF) - (railAfter >> (8 * k) & 0xFF))) > 6;
    EXPECT_EQ(changed, 0u) << std::hex << railBefore << " " << railAfter;
    ScreenPoint moved{};
    m_driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            CHiddenObjectsScene* scene = Tower(world);
            moved = SceneToScreen(world, scene->m_pParts[ALARM_PART].m_vCenter);
            EXPECT_GT(std::hypot(moved.x - alarm.x, moved.y - alarm.y), 10.0f);
            // Its rails still take the clicks at the same screen point; the alarm's centre is clear.
            EXPECT_TRUE(LadderOpaqueAt(scene, rail.x, rail.y));
            EXPECT_FALSE(LadderOpaqueAt(scene, moved.x, moved.y));
        });

    m_driver.Click(moved.x, moved.y);
    ASSERT_TRUE(m_driver.RunFrames(3));
    m_driver.Do([](CHiddenObjectsWorld* world)
                { EXPECT_NE(Tower(world)->m_pParts[ALARM_PART].m_nFlags & PART_FOUND, 0u); });
}
} // namespace
