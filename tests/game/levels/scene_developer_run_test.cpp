// The scene's developer aids in the game: the overlay's labels (F2 and F3) and the flashlight's
// tutorial page.
#include "engine3d/object.h"
#include "game/widgets/flashlight.h"
#include "game/world/hidden_objects_world.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

namespace
{
// Pixels of two frames of one size that differ.
int DifferentPixels(const CGameDriver::Frame& a, const CGameDriver::Frame& b)
{
    int different = 0;
    // A row holds three bytes per pixel, so the step is 3 and a differing pixel counts once
    // however many of its channels differ. Both sizes bound the loops, so rows or pixels that one
    // frame lacks are not counted.
    for (size_t row = 0; row < a.rows.size() && row < b.rows.size(); ++row)
        for (size_t i = 0; i + 2 < a.rows[row].size() && i + 2 < b.rows[row].size(); i += 3)
            different += a.rows[row].compare(i, 3, b.rows[row], i, 3) != 0 ? 1 : 0;
    return different;
}

// Plays level 0 in a real game for each test. The driver is a member, so the tests and TearDown
// use the same running game.
class SceneDeveloperRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        ASSERT_TRUE(m_driver.PlayLevel(0));
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    // Key 1 switches the overlay and key 0 its labels. Developer mode is set along with them, and
    // a frame must be run before the change can be read from the picture.
    void SetDeveloperKeys(uint8_t overlay, uint8_t labels)
    {
        m_driver.Do(
            [=](CHiddenObjectsWorld* world)
            {
                world->GameData()->m_bDeveloper = 1;
                world->GameData()->m_abDeveloperKeys[1] = overlay;
                world->GameData()->m_abDeveloperKeys[0] = labels;
            });
    }

    CGameDriver m_driver;
};

TEST_F(SceneDeveloperRun, TheOverlayLabelsItsPartsWithF3)
{
    SetDeveloperKeys(1, 0);
    ASSERT_TRUE(m_driver.RunFrames(1));
    const CGameDriver::Frame overlay = m_driver.ReadFrame();
    SetDeveloperKeys(1, 1);
    ASSERT_TRUE(m_driver.RunFrames(1));
    const CGameDriver::Frame labelled = m_driver.ReadFrame();
    // Without rows the comparison would count 0 differences and hide the real cause of the
    // failure.
    ASSERT_FALSE(overlay.rows.empty());
    EXPECT_GT(DifferentPixels(overlay, labelled), 50);
    EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder() + "scene_developer_labels.png"));
    SetDeveloperKeys(0, 0);
}

TEST_F(SceneDeveloperRun, TheFlashlightPageDrawsTheLightAtTheUpperMiddle)
{
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            // ShowTutorial is followed by ApplyPendingState, so the tutorial is entered before the
            // page is chosen below.
            world->ShowTutorial(DEVELOPER_TUTORIAL);
            world->ApplyPendingState();
        });
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do([](CHiddenObjectsWorld* world) { world->GameData()->m_nTutorialPage = 4; });
    // The new page needs a frame before the light's matrix is read.
    ASSERT_TRUE(m_driver.RunFrames(1));
    m_driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            ASSERT_EQ(world->m_nGameState, GAME_STATE_TUTORIAL);
            CFlashlight* light = world->m_pFlashlight;
            ASSERT_NE(light, nullptr);
            const float* matrix = light->m_pMaskObject->GetMatrix();
            // Elements 12 and 13 of the matrix are its x and y translation, so they give the place
            // of the light's mask.
            EXPECT_FLOAT_EQ(matrix[12], 512.0f);
            EXPECT_FLOAT_EQ(matrix[13], 192.0f);
        });
    EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder() + "scene_tutorial_flashlight.png"));
}
} // namespace
