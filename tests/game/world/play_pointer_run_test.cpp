// The first scene played with the pointer as a player plays it: the mouse wheel zooms the view in and
// out, the old map's name, longer than the band, runs through it and back, a drag of the band scrolls it
// and springs back, and a quick series of clicks on nothing earns the click-abuse penalty with its flash
// until play goes on.
#include "game/widgets/toolbar.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
class PlayPointerRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_driver.PlayLevel(0));
        ASSERT_TRUE(m_driver.RunFrames(60));
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    template <class T> T Read(T (*value)(CHiddenObjectsWorld*))
    {
        T read{};
        m_driver.Do([&](CHiddenObjectsWorld* world) { read = value(world); });
        return read;
    }

    // One notch of the wheel, away from the player (zoom in) or towards them.
    void Wheel(int notches)
    {
        m_driver.Wheel(notches, 512.0f, 384.0f);
        ASSERT_TRUE(m_driver.RunFrames(20));
    }

    void Save(const std::string& name)
    {
        EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder("play_pointer") + name + ".png")) << name;
    }

    CGameDriver m_driver;
};

float Zoom(CHiddenObjectsWorld* world)
{
    return world->m_fZoom;
}

TEST_F(PlayPointerRun, TheWheelZoomsTheViewInAndOut)
{
    const float start = Read(Zoom);
    Wheel(1);
    Wheel(1);
    const float in = Read(Zoom);
    EXPECT_GT(in, start);
    Save("wheel_zoomed_in");
    Wheel(-1);
    Wheel(-1);
    EXPECT_LT(Read(Zoom), in);
}

TEST_F(PlayPointerRun, ANameLongerThanTheBandRunsToItsEndAndBack)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            const CToolbar* toolbar = world->Toolbar();
            ASSERT_FALSE(toolbar->m_aItems.empty());
            EXPECT_GT(toolbar->m_aItems.front().m_fTextWidth, toolbar->m_fUsableWidth);
        });
    std::vector<uint32_t> phases;
    float lowest = 0.0f;
    for (int i = 0; i < 900 && phases.size() < 5; ++i)
    {
        ASSERT_TRUE(m_driver.RunFrames(1));
        m_driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                const CToolbar* toolbar = world->Toolbar();
                if (phases.empty() || phases.back() != toolbar->m_nTickerPhase)
                    phases.push_back(toolbar->m_nTickerPhase);
                lowest = std::min(lowest, toolbar->m_fScrollOffset);
            });
        if (phases.back() == TOOLBAR_SCROLL_WAIT_END && phases.size() == 3)
            Save("ticker_at_the_end");
    }
    EXPECT_EQ(phases, (std::vector<uint32_t>{TOOLBAR_SCROLL_WAIT_START, TOOLBAR_SCROLL_TO_END,
                                             TOOLBAR_SCROLL_WAIT_END, TOOLBAR_SCROLL_RETURN,
                                             TOOLBAR_SCROLL_WAIT_START}));
    // At its end the name's last letters stand at the band's right end.
    m_driver.Do(
        [lowest](CHiddenObjectsWorld* world)
        {
            const CToolbar* toolbar = world->Toolbar();
            EXPECT_FLOAT_EQ(lowest, toolbar->m_fUsableWidth - toolbar->m_aItems.front().m_fTextWidth);
            EXPECT_EQ(toolbar->m_fScrollOffset, 0.0f);
        });
}

TEST_F(PlayPointerRun, ADragOfTheToolbarBandScrollsItAndItSpringsBack)
{
    const float y = 768.0f - 20.0f, x = 500.0f;
    m_driver.Press(x, y);
    ASSERT_TRUE(m_driver.RunFrames(1));
    for (int step = 1; step <= 6; ++step)
    {
        m_driver.Move(x - 30.0f * step, y, true);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->Toolbar()->m_bDragging, 1u);
            EXPECT_LT(world->Toolbar()->m_fScrollOffset, 0.0f);
            // The drag is the band's: the view does not follow it.
            EXPECT_EQ(world->m_nGameState, GAME_STATE_PLAYING);
        });
    Save("band_dragged");
    m_driver.Release(x - 180.0f, y);
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->Toolbar()->m_bDragging, 0u);
            EXPECT_GT(world->Toolbar()->m_fReleaseSpring, 0.0f);
        });
}

TEST_F(PlayPointerRun, QuickClicksOnNothingEarnThePenaltyAndItsFlash)
{
    const CGameDriver::Frame before = m_driver.ReadFrame();
    // The sky of the first scene's window holds no object.
    for (int i = 0; i < 6 && m_driver.State() == GAME_STATE_PLAYING; ++i)
    {
        m_driver.Click(600.0f, 40.0f);
        ASSERT_TRUE(m_driver.RunFrames(3));
    }
    ASSERT_EQ(m_driver.State(), GAME_STATE_ABUSE_PENALTY);
    ASSERT_TRUE(m_driver.RunFrames(2));
    Save("abuse_flash");
    const CGameDriver::Frame flash = m_driver.ReadFrame();
    ASSERT_FALSE(flash.rows.empty());
    // The flash veils the whole screen in the dark abuse colour.
    for (const int x : {100, 300, 512, 800})
    {
        SCOPED_TRACE(x);
        const auto lit = before.At(x, 300).value(), veiled = flash.At(x, 300).value();
        EXPECT_LT(10 * (veiled[0] + veiled[1] + veiled[2]), 9 * (lit[0] + lit[1] + lit[2]));
    }
    // A click during the penalty is not taken; the penalty ends by itself.
    m_driver.Click(600.0f, 40.0f);
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_PLAYING, 200)) << "state " << m_driver.State();
}
} // namespace
