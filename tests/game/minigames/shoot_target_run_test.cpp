// The attic's shooting gallery played through the game driver: the pests left to get away until the
// gallery starts again with its words said, and the second round, whose pests keep their own pictures in
// the grid; a click on the still-charging skip button ends nothing.
#include "engine3d/object.h"
#include "game/minigames/minigame_buttons.h"
#include "game/minigames/shoot_level.h"
#include "game/widgets/popup_text.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "tests/game/levels/level_solvers.h"
#include "tests/game/minigames/gallery_run.h"
#include "tests/game/minigames/minigame_run.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
constexpr int32_t kShootLevel = GALLERY_LEVEL;
// Said when the score falls to the fail score.
constexpr int32_t kEscapedText = 189;

CShoot* Shoot(CHiddenObjectsWorld* world)
{
    return LevelOf<CShoot>(world, kShootLevel);
}

std::string Output(const std::string& name)
{
    return TestOutputFolder("shoot") + name;
}

// The id of the level message on the screen, or -1.
int32_t SaidMessage(CGameDriver& driver)
{
    int32_t said = -1;
    driver.Do(
        [&said](CHiddenObjectsWorld* world)
        {
            const auto* popup = dynamic_cast<const CPopupText*>(world->m_pPopupIngame);
            if (world->m_nGameState == GAME_STATE_LEVEL_MESSAGE && popup != nullptr)
                said = popup->GetMessageId();
        });
    return said;
}

// How many targets of the current param show the level's target image.
size_t TargetsWithImage(CGameDriver& driver)
{
    size_t count = 0;
    driver.Do(
        [&count](CHiddenObjectsWorld* world)
        {
            CShoot* shoot = Shoot(world);
            for (const ShootTarget& target : shoot->m_Gallery.m_aTargets)
                count += shoot->m_pTargetImage != nullptr &&
                         shoot->m_pSceneObject->GetTexture(target.m_nSubset, 0) == shoot->m_pTargetImage;
        });
    return count;
}

TEST(ShootTargetRun, ThePestsThatGetAwayBringTheGalleryBackToNoughtWithItsWordsSaid)
{
    // Frames of two ticks: the moths come and go twice as fast.
    CGameDriver driver(2.0);
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kShootLevel));
    const int32_t fail = GalleryFailScore(driver);
    ASSERT_LT(fail, 0);

    // Nothing shot: every escape takes a point until the score is two above the fail score.
    ASSERT_TRUE(LetPestsEscapeTo(driver, fail + 2));
    int32_t said = SaidMessage(driver);
    for (int frame = 0; frame < 3000 && said == -1; ++frame)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        said = SaidMessage(driver);
    }
    EXPECT_EQ(said, kEscapedText);
    // The board started again from nought in the same param, under the words.
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_EQ(Shoot(world)->m_Gallery.m_nScore, 0);
            EXPECT_EQ(Shoot(world)->m_nCurrentParam, 0u);
            EXPECT_FALSE(Shoot(world)->m_Gallery.m_bGoalReached);
        });
    ASSERT_TRUE(driver.RunFrames(60));
    EXPECT_TRUE(driver.SaveFrame(Output("shoot_escaped.png")));

    // Read on, the gallery goes on; a second failure says the same words again.
    ASSERT_TRUE(driver.RunToPlaying(300));
    said = -1;
    for (int frame = 0; frame < 8000 && said == -1; ++frame)
    {
        ASSERT_TRUE(driver.RunFrames(1));
        said = SaidMessage(driver);
    }
    EXPECT_EQ(said, kEscapedText);
    EXPECT_EQ(GalleryScore(driver), 0);
    EXPECT_EQ(driver.Quit(), 0);
}

TEST(ShootTargetRun, TheSecondRoundShowsThePestsInTheirOwnPicturesInAGrid)
{
    CGameDriver driver;
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::StartAt(driver, kShootLevel));
    // No round names a target image: the pests show their own pictures.
    EXPECT_EQ(TargetsWithImage(driver), 0u);
    // The skip button still charging: a click on it ends nothing.
    ASSERT_TRUE(CMiniGameRun::IsGameButtonShown(driver, MINIGAME_BUTTON_SKIP_CHARGING));
    ASSERT_NO_FATAL_FAILURE(CMiniGameRun::ClickGameButton(driver, MINIGAME_BUTTON_SKIP_CHARGING));
    ASSERT_TRUE(driver.RunFrames(5));
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            EXPECT_FALSE(Shoot(world)->m_Gallery.m_bGoalReached);
            EXPECT_EQ(Shoot(world)->m_nCurrentParam, 0u);
        });
    EXPECT_EQ(driver.Level(), kShootLevel);

    // Every pest that shows is shot until the second round shows a target.
    uint32_t param = 0;
    bool shown = false;
    ScreenPoint target;
    for (int frame = 0; frame < 4000 && !(param == 1 && shown); ++frame)
    {
        driver.Do(
            [&](CHiddenObjectsWorld* world)
            {
                param = Shoot(world)->m_nCurrentParam;
                shown = world->m_nGameState == GAME_STATE_PLAYING && world->m_nCurrentLevel == kShootLevel &&
                        ShownTarget(world, Shoot(world), &target);
            });
        if (param == 1 && shown)
            break;
        if (shown)
            driver.Click(target.x, target.y);
        else
            driver.ReadOn();
        ASSERT_TRUE(driver.RunFrames(1));
    }
    ASSERT_EQ(param, 1u);
    ASSERT_TRUE(shown);
    ASSERT_EQ(driver.Level(), kShootLevel);

    // The six targets keep their pictures, shown in the slots of the grid.
    driver.Do(
        [](CHiddenObjectsWorld* world)
        {
            CShoot* shoot = Shoot(world);
            EXPECT_EQ(shoot->m_Gallery.m_aTargets.size(), 6u);
            EXPECT_FALSE(shoot->CurrentKindParam()->m_Tail.m_Rules.m_aGridCentres.empty());
        });
    EXPECT_EQ(TargetsWithImage(driver), 0u);
    EXPECT_TRUE(driver.SaveFrame(Output("shoot_second_round.png")));

    // A pest shot in the grid scores.
    const int32_t before = GalleryScore(driver);
    driver.Click(target.x, target.y);
    for (int i = 0; i < 120 && GalleryScore(driver) == before; ++i)
        ASSERT_TRUE(driver.RunFrames(1));
    EXPECT_GT(GalleryScore(driver), before);
    EXPECT_EQ(driver.Quit(), 0);
}
} // namespace
