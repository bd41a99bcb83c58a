// The developer keys in a run whose start flags turn the developer on and the online scores off: the
// toggles and the speed keys, the tutorial, skip, pause and escape keys, the profile reload with and
// without a save, and the finish key, whose ending leads back to the title.
#include "core/world_3d_module.h"
#include "core/world_private.h"
#include "game/saves/profile_data.h"
#include "game/widgets/dialog_code.h"
#include "game/widgets/toolbar.h"
#include "game/world/game_data.h"
#include "game/world/hidden_objects_world.h"
#include "game/world/input_targets.h"
#include "platform/win32/user_types.h"
#include "sound/music_manager.h"
#include "tests/game/menus/menu_clicks.h"
#include "tests/support/game_driver.h"
#include "tests/support/test_output.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{
class DeveloperKeysRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_driver.SetStartFlags(true, false, true, true);
        ASSERT_TRUE(m_driver.Start());
        ASSERT_TRUE(m_driver.RunToMainMenu());
        m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->GameData()->m_bDeveloper, 1u); });
        ASSERT_TRUE(m_driver.PlayLevel(0));
    }
    void TearDown() override { EXPECT_EQ(m_driver.Quit(), 0); }

    float Read(const std::function<float(CHiddenObjectsWorld*)>& value)
    {
        float read = 0.0f;
        m_driver.Do([&](CHiddenObjectsWorld* world) { read = value(world); });
        return read;
    }

    void Press(WPARAM key, int frames = 2)
    {
        m_driver.Key(key);
        ASSERT_TRUE(m_driver.RunFrames(frames));
    }

    void Save(const std::string& name)
    {
        ASSERT_TRUE(m_driver.RunFrames(2));
        EXPECT_TRUE(m_driver.SaveFrame(TestOutputFolder("developer_keys") + name + ".png")) << name;
    }

    CGameDriver m_driver;
};

TEST_F(DeveloperKeysRun, EachToggleKeyFlipsItsSettingAndTheSpeedKeysSetTheClock)
{
    struct Toggle
    {
        const char* name;
        WPARAM key;
        std::function<float(CHiddenObjectsWorld*)> value;
    };
    const Toggle toggles[] = {
        {"wireframe", VK_F1, [](CHiddenObjectsWorld* w) { return float(w->m_pPrivate->m_bWireframe); }},
        {"overlay", VK_F2, [](CHiddenObjectsWorld* w) { return float(w->GameData()->m_abDeveloperKeys[1]); }},
        {"labels", VK_F3, [](CHiddenObjectsWorld* w) { return float(w->GameData()->m_abDeveloperKeys[0]); }},
        {"captions", VK_F6, [](CHiddenObjectsWorld* w) { return float(w->GameData()->m_bDeveloperAtStart); }},
        {"music", VK_F8, [](CHiddenObjectsWorld* w) { return w->m_pMusicManager->m_fVolume; }},
        {"portrait", VK_DOWN,
         [](CHiddenObjectsWorld* w) { return float(w->m_p3DEngine->GetCamera()->GetOrientation()); }},
    };
    for (const Toggle& toggle : toggles)
    {
        SCOPED_TRACE(toggle.name);
        const float before = Read(toggle.value);
        Press(toggle.key);
        EXPECT_NE(Read(toggle.value), before);
        if (toggle.key == VK_F1)
            Save("wireframe");
        Press(toggle.key == VK_DOWN ? VK_UP : toggle.key);
        EXPECT_EQ(Read(toggle.value), before);
    }

    // Page up shows the toolbar's pictures, page down its names again.
    const auto mode = [](CHiddenObjectsWorld* w) { return float(w->Toolbar()->m_nDisplayMode); };
    Press(VK_PRIOR, 30);
    EXPECT_EQ(Read(mode), 1.0f);
    Save("toolbar_pictures");
    Press(VK_NEXT);
    EXPECT_EQ(Read(mode), 0.0f);

    const auto speed = [](CHiddenObjectsWorld* w) { return w->m_fSpeedFactor; };
    const float normal = Read(speed);
    Press(VK_ADD);
    EXPECT_GT(Read(speed), normal);
    Press(VK_SUBTRACT);
    EXPECT_FLOAT_EQ(Read(speed), normal);
    Press(VK_DIVIDE);
    EXPECT_EQ(Read(speed), 0.0f);
    Press(VK_MULTIPLY);
    EXPECT_EQ(Read(speed), 1.0f);
}

TEST_F(DeveloperKeysRun, TheTutorialSkipPauseAndEscapeKeysMoveTheGame)
{
    Press(VK_F5);
    EXPECT_EQ(m_driver.State(), GAME_STATE_TUTORIAL);
    Save("tutorial");
    Press(VK_F4);
    EXPECT_EQ(m_driver.State(), GAME_STATE_PLAYING);

    // In play the skip key finds every object of the scene's step: the scene moves on.
    const auto step = [](CHiddenObjectsWorld* w)
    { return float(LevelInputOf(w->CurrentLevel())->GetLevelState()); };
    const float before = Read(step);
    Press(VK_F4, 1);
    for (int i = 0; i < 300 && Read(step) == before && m_driver.State() == GAME_STATE_PLAYING; ++i)
        ASSERT_TRUE(m_driver.RunFrames(1));
    EXPECT_TRUE(Read(step) != before || m_driver.State() != GAME_STATE_PLAYING);
    Save("skipped_step");
    ASSERT_TRUE(m_driver.RunToPlaying(600));

    Press(VK_F7);
    EXPECT_EQ(m_driver.State(), GAME_STATE_PAUSE_MENU);
    Save("pause");
    Press(VK_ESCAPE);
    ASSERT_TRUE(m_driver.RunToMainMenu());
    EXPECT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_MAIN);
}

TEST_F(DeveloperKeysRun, F9SavesAndReloadsTheProfileAndF11ReloadsWhatWasSaved)
{
    const auto minutes = [](CHiddenObjectsWorld* w)
    { return float(w->CurrentRecord()->m_PlayTime.m_nMinutes); };
    m_driver.Do([](CHiddenObjectsWorld* world) { world->CurrentRecord()->m_PlayTime.m_nMinutes = 7; });
    Press(VK_F9);
    EXPECT_EQ(Read(minutes), 7.0f);
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    Save("reloaded");

    m_driver.Do([](CHiddenObjectsWorld* world) { world->CurrentRecord()->m_PlayTime.m_nMinutes = 40; });
    Press(VK_F11);
    EXPECT_EQ(Read(minutes), 7.0f);
    ASSERT_TRUE(m_driver.RunToPlaying(400));
    EXPECT_EQ(m_driver.Level(), 0);
}

TEST_F(DeveloperKeysRun, TheFinishKeyEndsTheGameAndTheEndingsPageLeadsToThePlayPage)
{
    Press(VK_OEM_7);
    GameState state = m_driver.State();
    for (int i = 0; i < 900 && state != GAME_STATE_ENDING_MENU; ++i, state = m_driver.State())
    {
        if (i % 15 == 14 && state == GAME_STATE_ENDING_MESSAGE)
            m_driver.Key(VK_RETURN);
        ASSERT_TRUE(m_driver.RunFrames(1));
    }
    ASSERT_EQ(state, GAME_STATE_ENDING_MENU);
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    Save("ending");
    m_driver.Do([](CHiddenObjectsWorld* world) { EXPECT_EQ(world->CurrentRecord()->m_bFinished, 1u); });

    float x = 0.0f, y = 0.0f;
    ASSERT_TRUE(MenuContainerPlace(m_driver, DIALOG_CODE_CLOSE_EX, &x, &y) ||
                MenuContainerPlace(m_driver, DIALOG_CODE_CLOSE, &x, &y));
    m_driver.Click(x, y);
    ASSERT_TRUE(m_driver.RunUntil(GAME_STATE_TITLE_LOADING, 30)) << "state " << m_driver.State();
    ASSERT_TRUE(m_driver.RunToMainMenu());
    ASSERT_TRUE(m_driver.RunUntilFaded(100));
    // Without online scores no score page is offered: the play page follows.
    EXPECT_EQ(CurrentMenuPage(m_driver), MENU_PAGE_PLAY);
    Save("play_page");
}
} // namespace
