// The developer's keys in the winter garden: F4 closes the level's opening pages at once, P sways the
// garden again once its sway is over, the right and left arrows leave the view as it stands, and a hint
// lights its object's picture in the band.
#include "core/world_3d_module.h"
#include "game/levels/hidden_objects_scene.h"
#include "game/widgets/popup_text.h"
#include "game/widgets/toolbar.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "platform/win32/user_types.h"
#include "tests/game/levels/scene_reads.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Plays the real game frame by frame and checks what single key presses and a hint do to a running
// level. The fixture brings a fresh driver to the main menu, and the tests go on from there to the
// winter garden. Input is given to the driver first, then frames are run so that the game can act
// on it, and then the world is read inside a Do callback or through the driver's getters. The
// tests of the sway and of the hint first wait for the garden to come to rest.
constexpr int32_t WINTER_GARDEN = 2;

// The value leaves the callback through a reference to a local, so this relies on Do having run it
// before it returns. The starting -1 cannot be taken for rest, which is 0.
float Sway(CGameDriver& driver)
{
    float sway = -1.0f;
    driver.Do([&sway](CHiddenObjectsWorld* world)
              { sway = HiddenObjectsSceneOf(world->CurrentLevel())->m_fSway; });
    return sway;
}

// The sway is read before a frame is run, so a garden already at rest costs no frames; after 200
// frames the wait gives up. The comparison with 0 is exact, so a sway that only came near 0 would
// count as a failure.
bool RunUntilStill(CGameDriver& driver)
{
    for (int i = 0; i < 200 && Sway(driver) != 0.0f; ++i)
        if (!driver.RunFrames(1))
            return false;
    return Sway(driver) == 0.0f;
}

std::string Output(const std::string& name)
{
    return TestOutputFolder("developer_scene_keys") + name + ".png";
}

class DeveloperSceneKeysRun : public ::testing::Test
{
protected:
    // A failed ASSERT here skips the test's body but not TearDown, so Quit is reached after a
    // failed start too.
    void SetUp() override
    {
        m_driver.SetStartFlags(true, false, true, true);
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    CGameDriver m_driver;
};

TEST_F(DeveloperSceneKeysRun, F4ClosesTheLevelsIntroAndItsMessageAtOnce)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            world->GameData()->m_nPlayMode = PLAY_MODE_NORMAL;
            EXPECT_EQ(world->SelectLevel(WINTER_GARDEN), RESULT_OK);
        });
    // The intro's pop-up, then the message that play starts with: each is closed and play goes on, the
    // next page coming in its turn.
    struct Shown
    {
        GameState state;
        // A pointer to a data member lets one loop look at a different pop-up of the same world in
        // each pass.
        CProfileMessageBox* CHiddenObjectsWorld::*popup;
        GameState next;
    };
    for (const Shown& shown :
         {Shown{GAME_STATE_LEVEL_INTRO, &CHiddenObjectsWorld::m_pPopupWaiting, GAME_STATE_LEVEL_MESSAGE},
          Shown{GAME_STATE_LEVEL_MESSAGE, &CHiddenObjectsWorld::m_pPopupIngame, GAME_STATE_TUTORIAL}})
    {
        SCOPED_TRACE(shown.state);
        ASSERT_TRUE(m_driver.RunUntil(shown.state, 200));
        EXPECT_TRUE(m_driver.SaveFrame(Output("before_f4_" + std::to_string(shown.state))));
        m_driver.Key(VK_F4);
        ASSERT_TRUE(m_driver.RunFrames(1));
        m_driver.Do(
            [&shown](CHiddenObjectsWorld* world)
            {
                EXPECT_EQ(world->m_nPrevGameState, GAME_STATE_PLAYING);
                // The member is declared as a CProfileMessageBox, while the message id is read
                // through CPopupText, hence the cast. A null result ends this callback alone; the
                // test itself runs on.
                const auto* popup = dynamic_cast<CPopupText*>(world->*shown.popup);
                ASSERT_NE(popup, nullptr);
                EXPECT_EQ(popup->GetMessageId(), -1);
            });
        // One frame has already run since the key, so the old state must be gone by now, while the
        // next one may take up to 20 more frames to come.
        for (int i = 0; i < 20 && m_driver.State() != shown.next; ++i)
        {
            EXPECT_NE(m_driver.State(), shown.state);
            ASSERT_TRUE(m_driver.RunFrames(1));
        }
        EXPECT_EQ(m_driver.State(), shown.next);
    }
    EXPECT_EQ(m_driver.Level(), WINTER_GARDEN);
    // Held Shift keeps the key from skipping.
    m_driver.KeyDown(VK_SHIFT);
    m_driver.Key(VK_F4);
    m_driver.KeyUp(VK_SHIFT);
    ASSERT_TRUE(m_driver.RunFrames(2));
    // The loop above ended in this same state, so finding it unchanged shows that the key did
    // nothing.
    EXPECT_EQ(m_driver.State(), GAME_STATE_TUTORIAL);
}

TEST_F(DeveloperSceneKeysRun, PSwaysTheGardenAgainOnceItsSwayIsOver)
{
    ASSERT_TRUE(m_driver.PlayLevel(WINTER_GARDEN));
    // P does nothing during a sway, so the opening one has to be over before the key is tried.
    ASSERT_TRUE(RunUntilStill(m_driver));
    m_driver.Key('P');
    ASSERT_TRUE(m_driver.RunFrames(1));
    const float restarted = Sway(m_driver);
    EXPECT_GT(restarted, 0.9f);
    ASSERT_TRUE(m_driver.RunFrames(10));
    EXPECT_TRUE(m_driver.SaveFrame(Output("swaying_again")));
    // While it runs the key does not start it over.
    const float running = Sway(m_driver);
    EXPECT_LT(running, restarted);
    m_driver.Key('P');
    ASSERT_TRUE(m_driver.RunFrames(1));
    // A restart would lift the value back to about what it was after the first P, above the
    // running one. A lower value shows that the sway simply went on.
    EXPECT_LT(Sway(m_driver), running);
    EXPECT_TRUE(RunUntilStill(m_driver));
}

TEST_F(DeveloperSceneKeysRun, TheRightAndLeftArrowsLeaveTheViewAsItStands)
{
    ASSERT_TRUE(m_driver.PlayLevel(WINTER_GARDEN));
    uint32_t before = 0;
    m_driver.Do([&before](CHiddenObjectsWorld* world)
                { before = world->m_p3DEngine->GetCamera()->GetOrientation(); });
    for (const WPARAM key : {VK_RIGHT, VK_LEFT})
    {
        SCOPED_TRACE(key);
        m_driver.Key(key);
        ASSERT_TRUE(m_driver.RunFrames(2));
        // The view is compared after each key, so a turn by the right arrow could not be hidden by
        // the left one turning it back.
        m_driver.Do([before](CHiddenObjectsWorld* world)
                    { EXPECT_EQ(world->m_p3DEngine->GetCamera()->GetOrientation(), before); });
        EXPECT_EQ(m_driver.State(), GAME_STATE_PLAYING);
    }
}

TEST_F(DeveloperSceneKeysRun, AHintLightsItsObjectsPictureInTheBand)
{
    ASSERT_TRUE(m_driver.PlayLevel(WINTER_GARDEN));
    ASSERT_TRUE(RunUntilStill(m_driver));
    // The old map found, the band shows the hidden objects' pictures.
    const std::vector<ScreenPoint> map = FindableParts(m_driver);
    ASSERT_EQ(map.size(), 1u);
    m_driver.Click(map[0].x, map[0].y);
    // Starting from a mode other than the awaited one makes the loop below run at least once.
    uint32_t mode = TOOLBAR_MODE_SIMPLE_TEXTS;
    for (int i = 0; i < 300 && (mode != TOOLBAR_MODE_IMAGES_AND_TEXTS || FindableParts(m_driver).empty());
         ++i)
    {
        // Finding the map can take the game out of play for a while. One turn of the loop then
        // runs as far as play again, which may be many frames and not one.
        ASSERT_TRUE(m_driver.State() == GAME_STATE_PLAYING ? m_driver.RunFrames(1)
                                                           : m_driver.RunToPlaying(300));
        m_driver.Do([&mode](CHiddenObjectsWorld* world) { mode = world->Toolbar()->m_nDisplayMode; });
    }
    // The developer's hint is taken at any charge.
    ClickHintDial(m_driver);
    ASSERT_TRUE(m_driver.RunFrames(3));
    uint32_t lit = 0;
    m_driver.Do(
        [&lit](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(world->Toolbar()->m_nDisplayMode, TOOLBAR_MODE_IMAGES_AND_TEXTS);
            for (const ToolbarItem& item : world->Toolbar()->m_aItems)
                lit += item.m_nState == TOOLBAR_ITEM_HIGHLIGHTED ? 1 : 0;
        });
    // A sum of 0 would mean that the hint lit nothing, and 2 or more that it lit other pictures as
    // well.
    EXPECT_EQ(lit, 1u);
    EXPECT_TRUE(m_driver.SaveFrame(Output("hinted_picture")));
}
} // namespace
