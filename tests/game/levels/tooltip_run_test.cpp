// The sample's tooltips and HUD clock in a run of the whole game: the tab of the collecting panel
// clicked opens it over the level and a click on the tab closes it; the world's enable and disable of a
// tooltip; the timed clock counting on the screen and stopped when the time is up.
#include "game/levels/conditional_tooltip.h"
#include "game/levels/game_timer.h"
#include "game/levels/simple_tooltip.h"
#include "game/world/hidden_objects_world.h"
#include "sound/sounds_manager.h"
#include "tests/game/world_fixture.h"

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <string>

namespace
{
// The sample panels: the collecting one hangs left of the screen at y 200 to 440 with its tab from x 0 to
// 40 at y 280 to 360; open, it slides right by its width, 260.
constexpr float kTabY = 320.0f;
constexpr float kPanelX = 130.0f;

// The colour of the pixel at the virtual point in the last frame drawn, as 0xRRGGBB.
uint32_t PixelAt(CGameDriver& driver, float x, float y)
{
    uint32_t colour = 0;
    driver.Do(
        [&](CHiddenObjectsWorld* world)
        {
            const CWorldPrivate* p = world->m_pPrivate;
            const int px = static_cast<int>(x * p->m_nRealWidth / p->m_nVirtualWidth);
            const int py =
                p->m_nRealHeight - 1 - static_cast<int>(y * p->m_nRealHeight / p->m_nVirtualHeight);
            unsigned char rgb[3] = {};
            glPixelStorei(GL_PACK_ALIGNMENT, 1);
            glReadPixels(px, py, 1, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
            colour = static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
        });
    return colour;
}

bool Near(uint32_t colour, uint32_t expected, int tolerance)
{
    for (int shift : {0, 8, 16})
    {
        const int a = static_cast<int>((colour >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (a - b > tolerance || b - a > tolerance)
            return false;
    }
    return true;
}

// Frames run once level 0 plays: the frame that started the level drops the mouse input that follows it.
constexpr int kFramesAfterStart = 1;

TEST(TooltipRun, TheTabOpensThePanelOverTheLevelAndClosesIt)
{
    CGameDriver driver;
    StartFirstLevel(driver, kFramesAfterStart);
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            ASSERT_EQ(world->m_nTooltipCount, 2u);
            EXPECT_NE(dynamic_cast<CSimpleTooltip*>(world->m_ppTooltips[0]), nullptr);
            EXPECT_NE(dynamic_cast<CConditionalTooltip*>(world->m_ppTooltips[1]), nullptr);
            // The level's start registered the tooltips' sounds: the wrong-slot tone of tooltip 1 stays
            // loaded for the scene, the ambient tone nobody asked for does not.
            ASSERT_NE(world->m_pSoundsManager, nullptr);
            EXPECT_EQ(world->m_pSoundsManager->m_pEntries[3].m_nState, SOUND_ENTRY_UNUSED);
            EXPECT_EQ(world->m_pSoundsManager->m_pEntries[4].m_nState, SOUND_ENTRY_UNLOADED);
        });
    const uint32_t closed = PixelAt(driver, kPanelX, kTabY);

    driver.Click(20.0f, kTabY);
    ASSERT_TRUE(driver.RunFrames(1));
    uint32_t busy = 0;
    driver.Do([&](CHiddenObjectsWorld* world) { busy = world->m_nTooltipBusy; });
    EXPECT_EQ(busy, TOOLTIP_BUSY);
    ASSERT_TRUE(driver.RunFrames(12));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(static_cast<CTooltip*>(world->m_ppTooltips[0])->m_nTooltipState, TOOLTIP_OPEN);
            EXPECT_EQ(world->m_nTooltipBusy, 0u);
        });
    EXPECT_TRUE(driver.SaveFrame(testing::TempDir() + "tooltip_open.png"));
    const uint32_t open = PixelAt(driver, kPanelX, kTabY);
    EXPECT_NE(open, closed);
    // The parchment of the panel.
    EXPECT_TRUE(Near(open, 0xC8AF7D, 40)) << std::hex << open;

    // Open, its tab sits right of the panel, moved past the menu bar; a click on it closes the panel.
    float menuBar = 0.0f;
    driver.Do([&](CHiddenObjectsWorld* world) { menuBar = world->MenuBarWidth(); });
    driver.Click(menuBar + 280.0f, kTabY);
    ASSERT_TRUE(driver.RunFrames(13));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        { EXPECT_EQ(static_cast<CTooltip*>(world->m_ppTooltips[0])->m_nTooltipState, TOOLTIP_CLOSED); });
    EXPECT_EQ(PixelAt(driver, kPanelX, kTabY), closed);

    // The world's enable opens a tooltip, its disable closes it and keeps it from opening by its tab.
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            auto* tooltip = static_cast<CTooltip*>(world->m_ppTooltips[0]);
            world->DisableTooltip(256);
            EXPECT_EQ(tooltip->m_bDisabled, 1);
            EXPECT_EQ(tooltip->m_nTooltipState, TOOLTIP_CLOSED);
            world->EnableTooltip(0);
            EXPECT_EQ(tooltip->m_bDisabled, 0);
            EXPECT_EQ(tooltip->m_nTooltipState, TOOLTIP_OPENING);
            EXPECT_EQ(world->m_nTooltipBusy, TOOLTIP_BUSY);
            world->DisableTooltip(0);
            EXPECT_EQ(tooltip->m_nTooltipState, TOOLTIP_CLOSING);
            // Tooltips that do not exist are left alone.
            world->EnableTooltip(2);
            world->DisableTooltip(7);
        });
    ASSERT_TRUE(driver.RunFrames(13));
    driver.Click(20.0f, kTabY);
    ASSERT_TRUE(driver.RunFrames(3));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        { EXPECT_EQ(static_cast<CTooltip*>(world->m_ppTooltips[0])->m_nTooltipState, TOOLTIP_CLOSED); });
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(TooltipRun, TheTimedClockFadesInAndCountsOnTheScreen)
{
    CGameDriver driver;
    StartFirstLevel(driver, kFramesAfterStart);
    // The clock's plate at the top right: x 780 to 940, y 10 to 70, moved right past the menu bar.
    const uint32_t before = PixelAt(driver, 815.0f, 38.0f);
    // The timed game's tutorials are read first.
    driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_nPlayMode = PLAY_MODE_TIMED; });
    ASSERT_TRUE(driver.RunToPlaying(300));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            ASSERT_NE(world->GameTimer(), nullptr);
            world->GameTimer()->Start(65);
        });
    ASSERT_TRUE(driver.RunFrames(110));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->GameTimer()->m_nTimerState, TOOLTIP_OPEN);
            EXPECT_EQ(world->GameTimer()->ShownSeconds(), 61u);
        });
    EXPECT_TRUE(driver.SaveFrame(testing::TempDir() + "hud_clock.png"));
    const uint32_t plate = PixelAt(driver, 815.0f, 38.0f);
    EXPECT_NE(plate, before);
    EXPECT_TRUE(Near(plate, 0x203048, 40)) << std::hex << plate;

    // The time up stops the clock and says so; the workshop still has objects to find, so once the
    // message is read its param starts again and the clock counts the param's time anew.
    constexpr float left = 2.0f;
    driver.Do([left](CHiddenObjectsWorld* world) { world->GameTimer()->m_fRemaining = left; });
    ASSERT_TRUE(driver.RunFrames(3));
    driver.Do([](CHiddenObjectsWorld* world)
              { EXPECT_EQ(world->GameTimer()->m_nTimerState, TOOLTIP_CLOSING); });
    ASSERT_TRUE(driver.RunUntil(GAME_STATE_LEVEL_MESSAGE, 30));
    ASSERT_TRUE(driver.RunFrames(20));
    EXPECT_TRUE(driver.SaveFrame(testing::TempDir() + "hud_time_over.png"));
    ASSERT_TRUE(driver.RunToPlaying(300));
    // The clock fades in again.
    bool open = false;
    for (int i = 0; i < 120 && !open; ++i)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        driver.Do([&open](CHiddenObjectsWorld* world)
                  { open = world->GameTimer()->m_nTimerState == TOOLTIP_OPEN; });
    }
    driver.Do(
        [left](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->m_nGameState, GAME_STATE_PLAYING);
            EXPECT_EQ(world->m_nCurrentLevel, 0);
            EXPECT_EQ(world->m_nNextParam, -1);
            EXPECT_EQ(world->GameTimer()->m_nTimerState, TOOLTIP_OPEN);
            EXPECT_GT(world->GameTimer()->m_fRemaining, left + 12.0f);
        });
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
